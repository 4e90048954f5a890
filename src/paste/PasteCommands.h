#pragma once

#include "FillValue.h"
#include "PasteSequence.h"
#include "PasteSource.h"
#include "SecretClipboard.h"

#include <QObject>

#include <functional>

class QWidget;

namespace quorvel {

// Pastes the program's values into whatever has the keyboard focus: the login name and
// password of the selected website, the title, body and clauses of the selected article, the
// site article ID. The password goes through the secret clipboard, marked so that clipboard
// histories skip it and taken off again; the body goes formatted.
class PasteCommands : public QObject {
    Q_OBJECT

public:
    explicit PasteCommands(PasteSource &source, QObject *parent = nullptr);

    // Pastes the value; done runs once it has landed. A paste asked for while another one
    // runs waits for its turn. An empty body pastes nothing (the clipboard keeps what it
    // holds) and runs done at once.
    void paste(const FillValue &value, std::function<void()> done = {});

    bool isBusy() const { return m_sequence.isBusy(); }
    // Where the values come from, for commands that put them into pages without pasting.
    PasteSource &source() const { return m_source; }
    PasteSequence &sequence() { return m_sequence; }
    SecretClipboard &secretClipboard() { return m_secretClipboard; }

signals:
    // The body was pasted into the widget, which had the focus.
    void bodyPasted(QWidget *target);
    // A paste did nothing: the value is not available now, for the reason given.
    void unavailableValue(const QString &reason);
    // Every paste asked for has landed.
    void idle();

private:
    // Puts the value on the clipboard, when its turn comes; a body as it was built.
    void putOnClipboard(const FillValue &value, const FormattedText &body);

    PasteSource &m_source;
    SecretClipboard m_secretClipboard;
    PasteSequence m_sequence;
};

} // namespace quorvel
