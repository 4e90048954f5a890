#pragma once

#include "FieldHighlight.h"

#include <QObject>

class QLineEdit;
class QWidget;

namespace quorvel {

class Session;

// The login name and password fields of the main window: they show the selected website's
// values and store what the user changes, on Enter and when the field is left. The login
// name is stored trimmed, the password as typed.
class LoginPanel : public QObject {
    Q_OBJECT

public:
    LoginPanel(Session &session, QLineEdit *loginName, QLineEdit *password, QObject *parent);

    // Stores the fields the user changed since they were filled or last stored, into the
    // website they show. Throws StoreError when the write fails.
    void storeEdits();
    // The login name or password field, when the widget is one of them.
    bool isOwnField(const QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveLoginName();
    void savePassword();
    FieldHighlight &highlightOf(QObject *field);

    Session &m_session;
    QLineEdit *m_loginName;
    QLineEdit *m_password;
    FieldHighlight m_loginNameHighlight;
    FieldHighlight m_passwordHighlight;
};

} // namespace quorvel
