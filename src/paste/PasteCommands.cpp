#include "PasteCommands.h"

#include "PasteSource.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>

namespace quorvel {

PasteCommands::PasteCommands(PasteSource &source, QObject *parent)
    : QObject(parent), m_source(source)
{
    connect(&m_sequence, &PasteSequence::idle, this, &PasteCommands::idle);
}

void PasteCommands::paste(const FillValue &value, std::function<void()> done)
{
    // The body is built once, as the editor shows it when the key is pressed.
    FormattedText body;
    if (value.kind == FillValue::Kind::Body) {
        body = m_source.body();
        if (body.markup.trimmed().isEmpty()) {
            if (done)
                done();
            return;
        }
    }
    if (const QString reason = m_source.unavailable(value); !reason.isEmpty()) {
        emit unavailableValue(reason);
        if (done)
            done();
        return;
    }
    auto target = std::make_shared<QPointer<QWidget>>();
    m_sequence.paste(
        [this, value, body = std::move(body), target] {
            *target = QApplication::focusWidget();
            putOnClipboard(value, body);
        },
        [this, value, target, done = std::move(done)] {
            if (value.kind == FillValue::Kind::Body && *target)
                emit bodyPasted(*target);
            if (done)
                done();
        });
}

void PasteCommands::putOnClipboard(const FillValue &value, const FormattedText &body)
{
    // Pasted into a field such as the login panel's own login name, the value takes the
    // field's place rather than joining what it holds.
    QWidget *focused = QApplication::focusWidget();
    if (auto *field = qobject_cast<QLineEdit *>(focused);
        field && m_source.pasteReplacesContent(field))
        field->selectAll();

    if (value.kind == FillValue::Kind::Password) {
        m_secretClipboard.put(m_source.textOf(value));
        return;
    }
    auto *data = new QMimeData;
    if (value.kind == FillValue::Kind::Body) {
        // Built here rather than copied by the engine: the editor's pages and focus stay.
        data->setHtml(body.markup);
        data->setText(body.plainText);
    } else {
        data->setText(m_source.textOf(value));
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace quorvel
