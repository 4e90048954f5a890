#pragma once

#include <QObject>

class QDialog;

namespace quorvel {

// While a dialog is showing, Escape pressed anywhere in the application closes it without
// confirming. The filter is installed on the application when the dialog is shown and taken
// off when it hides; it is the one thing a dialog puts into the application's key routing.
class DialogEscapeFilter : public QObject {
    Q_OBJECT
public:
    explicit DialogEscapeFilter(QDialog *dialog);
    ~DialogEscapeFilter() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *m_dialog;
    bool m_installed = false;
};

} // namespace quorvel
