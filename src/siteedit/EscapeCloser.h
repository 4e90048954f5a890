#pragma once

#include <QObject>

class QDialog;

namespace quorvel {

// The dialog's own key routing while it shows: Escape pressed in any of its controls closes
// it without confirming. The key is not swallowed, so the control still receives it. It is
// meant for the application's one event filter slot, which it holds while the dialog shows.
class EscapeCloser : public QObject {
    Q_OBJECT

public:
    explicit EscapeCloser(QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *m_dialog;
};

} // namespace quorvel
