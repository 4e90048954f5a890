#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QWebEnginePage;

namespace quorvel {

// Runs one of the field scripts that answer as a request (FieldScripts::survey, fill) in the
// page, asking again while frames of other sites have not answered; answered gets the answer
// (null when the page went away), unless the context is gone by then.
void runFieldRequest(QWebEnginePage *page, const QString &script, QObject *context,
                     std::function<void(const QVariant &answer)> answered);

// Fills fields of a page all at once, the way a user's typing and clicking would, without the
// clipboard: text fields through their native value and the input and change events, rich
// editors through a paste event (or the editing command), lists, radio groups and check boxes
// with the events of a user's change, file fields with a file made from the bytes given.
// Fields hidden from people are left alone. Nothing is submitted. start() returns at once and
// finished() reports the outcome.
class FormFiller : public QObject {
    Q_OBJECT

public:
    struct Target {
        QString field; // the field's key in the page
        QString label;
        // What goes in: {text}, {markup, text}, {choice: {kind, text, value}} or
        // {file: {name, type, data (base64)}}.
        QJsonObject content;
    };
    struct Outcome {
        std::vector<Target> targets;
        // Per target: "filled", "missing", "hidden", "nomatch", "refused" or "unsuited".
        QStringList states;
    };

    explicit FormFiller(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    // False (and nothing done) while a fill runs already.
    bool start(QWebEnginePage *page, std::vector<Target> targets);

signals:
    void finished(const quorvel::FormFiller::Outcome &outcome);

private:
    bool m_running = false;
};

} // namespace quorvel
