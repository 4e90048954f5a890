#pragma once

#include "FillValue.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QWebEngineView;

namespace quorvel {

// Fills fields of the page in a view one after the other, in document order: each field is
// focused with its content selected and briefly marked, then the paste command of its value
// runs, the same clipboard and Ctrl+V that the shortcuts use. Nothing is submitted.
//
// The steps run from the event loop (the page answers scripts asynchronously), so start()
// returns at once and finished() reports the outcome.
class FormFiller : public QObject {
    Q_OBJECT

public:
    struct Target {
        QString field; // the field's key in the page
        QString label;
        FillValue value;
    };
    struct Outcome {
        int total = 0;
        QStringList filled;   // labels, in the order filled
        QStringList notFound; // labels of fields the page does not have (any more)
    };
    // Pastes a value into whatever has the keyboard focus and calls landed once it has.
    using Paste = std::function<void(const FillValue &, std::function<void()> landed)>;

    explicit FormFiller(Paste paste, QObject *parent = nullptr);

    bool isRunning() const { return m_running; }
    // False (and nothing done) while a fill runs already.
    bool start(QWebEngineView *view, std::vector<Target> targets);

signals:
    void finished(const quorvel::FormFiller::Outcome &outcome);

private:
    void runScript(const QString &script, const std::function<void(const QVariant &)> &done);
    void ordered(const QVariant &keys);
    void next();
    void prepare(int attempt);
    void finish();

    Paste m_paste;
    QPointer<QWebEngineView> m_view;
    std::vector<Target> m_targets; // in document order once located
    size_t m_next = 0;
    Outcome m_outcome;
    bool m_running = false;
};

} // namespace quorvel
