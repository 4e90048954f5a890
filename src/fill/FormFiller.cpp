#include "FormFiller.h"

#include "FieldScripts.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace quorvel {

namespace {

constexpr int retryPauseMs = 20;
// How long a field may take to get the focus (the page gets the keyboard asynchronously).
constexpr int focusAttempts = 100;

} // namespace

FormFiller::FormFiller(Paste paste, QObject *parent) : QObject(parent), m_paste(std::move(paste)) {}

bool FormFiller::start(QWebEngineView *view, std::vector<Target> targets)
{
    if (m_running || !view)
        return false;
    m_running = true;
    m_view = view;
    m_targets = std::move(targets);
    m_next = 0;
    m_outcome = Outcome{static_cast<int>(m_targets.size()), {}, {}};
    QStringList keys;
    for (const Target &target : m_targets)
        keys << target.field;
    runScript(FieldScripts::locate(keys), [this](const QVariant &found) { ordered(found); });
    return true;
}

void FormFiller::runScript(const QString &script, const std::function<void(const QVariant &)> &done)
{
    if (!m_view) {
        finish();
        return;
    }
    QPointer<FormFiller> self(this);
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                  [self, done](const QVariant &result) {
                                      if (self)
                                          done(result);
                                  });
}

void FormFiller::ordered(const QVariant &keys)
{
    std::vector<Target> inOrder;
    for (const QVariant &key : keys.toList()) {
        auto found = std::find_if(m_targets.begin(), m_targets.end(),
                                  [&](const Target &t) { return t.field == key.toString(); });
        if (found != m_targets.end())
            inOrder.push_back(*found);
    }
    for (const Target &target : m_targets) {
        bool present = std::any_of(inOrder.begin(), inOrder.end(),
                                   [&](const Target &t) { return t.field == target.field; });
        if (!present)
            m_outcome.notFound << target.label;
    }
    m_targets = std::move(inOrder);
    next();
}

void FormFiller::next()
{
    if (!m_view || m_next >= m_targets.size()) {
        finish();
        return;
    }
    // The pastes go where the keyboard focus is: into the page.
    if (!m_view->isAncestorOf(QApplication::focusWidget()))
        m_view->setFocus();
    prepare(0);
}

void FormFiller::prepare(int attempt)
{
    const Target &target = m_targets[m_next];
    runScript(FieldScripts::prepare(target.field), [this, attempt](const QVariant &result) {
        if (!m_running || m_next >= m_targets.size())
            return;
        QString state = result.toString();
        const Target &current = m_targets[m_next];
        if (state == "ready") {
            // The next field is focused only once this paste has landed.
            QPointer<FormFiller> self(this);
            auto landed = [self] {
                if (!self || !self->m_running)
                    return;
                ++self->m_next;
                self->next();
            };
            if (m_view && m_view->isAncestorOf(QApplication::focusWidget())) {
                m_outcome.filled << current.label;
                m_paste(current.value, landed);
            } else {
                m_outcome.notFound << current.label;
                landed();
            }
            return;
        }
        if (state != "missing" && attempt < focusAttempts) {
            if (m_view && !m_view->isAncestorOf(QApplication::focusWidget())) {
                m_view->setFocus();
            } else if (m_view && state == "wait" && attempt % 10 == 0) {
                // A page loaded while the view kept the keyboard may not know it has it:
                // the engine tells a page on the view's focus change only.
                QWidget *focused = QApplication::focusWidget();
                focused->clearFocus();
                focused->setFocus();
            }
            QTimer::singleShot(retryPauseMs, this, [this, attempt] {
                if (m_running && m_next < m_targets.size())
                    prepare(attempt + 1);
            });
            return;
        }
        m_outcome.notFound << current.label;
        ++m_next;
        next();
    });
}

void FormFiller::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_targets.clear();
    emit finished(m_outcome);
}

} // namespace quorvel
