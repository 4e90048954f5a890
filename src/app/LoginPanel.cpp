/*
 * Keeps the login name and password line edits in step with the website store. The event filter
 * turns each field's highlight on and off with focus, and leaving a field or pressing Enter stores
 * it through Session::run. storeEdits writes only fields whose modified flag is set and clears the
 * flag afterwards, so a second call writes nothing.
 */
#include "LoginPanel.h"
#include "LocalText.h"

#include "Session.h"
#include "Workspace.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace quorvel {

LoginPanel::LoginPanel(Session &session, QLineEdit *loginName, QLineEdit *password, QObject *parent)
    : QObject(parent), m_session(session), m_loginName(loginName), m_password(password),
      m_loginNameHighlight(m_loginName), m_passwordHighlight(m_password)
{
    m_loginName->installEventFilter(this);
    m_password->installEventFilter(this);
    connect(m_loginName, &QLineEdit::returnPressed, this, &LoginPanel::saveLoginName);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPanel::savePassword);
}

bool LoginPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        highlightOf(watched).set(true);
        // Queued to the event loop so it runs after the focus change is fully handled, and the
        // selection is not lost to that handling.
        if (watched == m_loginName)
            QTimer::singleShot(0, m_loginName, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        // Any watched object other than the login name is taken to be the password field.
        if (watched == m_loginName)
            saveLoginName();
        else
            savePassword();
        highlightOf(watched).set(false);
    }
    return QObject::eventFilter(watched, event);
}

FieldHighlight &LoginPanel::highlightOf(QObject *field)
{
    return field == m_loginName ? m_loginNameHighlight : m_passwordHighlight;
}

void LoginPanel::storeEdits()
{
    WebsiteStore &websites = m_session.workspace().websites();
    if (m_loginName->isModified()) {
        websites.storeLoginName(toBytes(m_loginName->text()));
        m_loginName->setModified(false);
    }
    if (m_password->isModified()) {
        websites.storePassword(toBytes(m_password->text()));
        m_password->setModified(false);
    }
}

bool LoginPanel::isOwnField(const QWidget *widget) const
{
    return widget && (widget == m_loginName || widget == m_password);
}

void LoginPanel::saveLoginName()
{
    // Enter sets the modified flag even when the text is unchanged, so storeEdits writes the value
    // anyway.
    m_loginName->setModified(true);
    m_session.run([this] { storeEdits(); });
}

void LoginPanel::savePassword()
{
    m_password->setModified(true);
    m_session.run([this] { storeEdits(); });
}

} // namespace quorvel
