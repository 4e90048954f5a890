/*
 * Runs a field script in a page and hands its answer to a callback, asking again by ticket while
 * the page reports it is not done. runFieldRequest starts the script. handleAnswer either delivers
 * map["answer"] or schedules askAgain after a short pause, up to the attempt limit. FormFiller
 * uses this to send fill jobs and report one state per target, and refuses a second start while
 * one is running.
 */
#include "FormFiller.h"

#include "FieldScripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace quorvel {

namespace {

constexpr int pollPauseMs = 10;
// The frames answer within a second and a half (formfields.js); a page that stops answering
// altogether ends the request after ten seconds.
constexpr int pollAttempts = 1000;

void askAgain(QPointer<QWebEnginePage> page, const QString &ticket, QPointer<QObject> context,
              std::function<void(const QVariant &)> answered, int attempt);

void handleAnswer(QPointer<QWebEnginePage> page, const QVariant &result, QPointer<QObject> context,
                  std::function<void(const QVariant &)> answered, int attempt)
{
    // A destroyed context ends the request silently: answered is never called and no timer is set.
    if (!context)
        return;
    QVariantMap map = result.toMap();
    // A gone page, a done answer, an empty map or the 1000th attempt ends the request; answered
    // gets map["answer"], which is invalid when absent.
    if (!page || map.value("done").toBool() || attempt >= pollAttempts || map.isEmpty()) {
        answered(map.value("answer"));
        return;
    }
    QString ticket = map.value("ticket").toString();
    // The timer is tied to context, so the next poll is dropped if context is destroyed before it
    // fires.
    QTimer::singleShot(pollPauseMs, context,
                       [=] { askAgain(page, ticket, context, answered, attempt + 1); });
}

void askAgain(QPointer<QWebEnginePage> page, const QString &ticket, QPointer<QObject> context,
              std::function<void(const QVariant &)> answered, int attempt)
{
    // A page destroyed between polls still calls answered, with an empty answer.
    if (!page) {
        answered(QVariant());
        return;
    }
    page->runJavaScript(
        FieldScripts::poll(ticket), QWebEngineScript::ApplicationWorld,
        [=](const QVariant &result) { handleAnswer(page, result, context, answered, attempt); });
}

} // namespace

void runFieldRequest(QWebEnginePage *page, const QString &script, QObject *context,
                     std::function<void(const QVariant &answer)> answered)
{
    QPointer<QWebEnginePage> guardedPage(page);
    QPointer<QObject> guardedContext(context);
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [=](const QVariant &result) {
        handleAnswer(guardedPage, result, guardedContext, answered, 0);
    });
}

FormFiller::FormFiller(QObject *parent) : QObject(parent) {}

bool FormFiller::start(QWebEnginePage *page, std::vector<Target> targets)
{
    if (m_running || !page)
        return false;
    m_running = true;
    QJsonArray jobs;
    for (const Target &target : targets) {
        QJsonObject job = target.content;
        job.insert("field", target.field);
        jobs.append(job);
    }
    QByteArray json = QJsonDocument(jobs).toJson(QJsonDocument::Compact);
    runFieldRequest(page, FieldScripts::fill(json), this,
                    [this, targets = std::move(targets)](const QVariant &answer) {
                        // States match targets by position; a missing or empty state reads as
                        // "missing".
                        Outcome outcome{targets, {}};
                        QVariantList states = answer.toList();
                        for (size_t i = 0; i < targets.size(); ++i) {
                            QString state = states.value(static_cast<int>(i)).toString();
                            outcome.states << (state.isEmpty() ? QString("missing") : state);
                        }
                        // m_running is cleared before the signal, so a slot reacting to finished
                        // can start the next fill.
                        m_running = false;
                        emit finished(outcome);
                    });
    return true;
}

} // namespace quorvel
