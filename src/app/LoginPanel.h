#pragma once

#include <QObject>

class QLineEdit;

namespace quorvel {

class TFrmMain;

// The login name and password fields of the main window: they show the selected website's
// values and store what the user changes, on Enter and when the field is left. The login
// name is stored trimmed, the password as typed.
class LoginPanel : public QObject {
    Q_OBJECT

public:
    explicit LoginPanel(TFrmMain &window);

    // The next time the login name field is left, nothing is stored (set at start-up).
    void skipNextLoginNameSave() { m_skipLoginNameSave = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveLoginName();
    void savePassword();

    TFrmMain &m_window;
    QLineEdit *m_loginName;
    QLineEdit *m_password;
    bool m_skipLoginNameSave = false;
};

} // namespace quorvel
