#include "LoginPanel.h"

#include "FocusHighlight.h"
#include "TFrmMain.h"
#include "Workspace.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace quorvel {

LoginPanel::LoginPanel(TFrmMain &window)
    : QObject(&window), m_window(window), m_loginName(window.EdtUserName),
      m_password(window.EdtPassword)
{
    m_loginName->installEventFilter(this);
    m_password->installEventFilter(this);
    connect(m_loginName, &QLineEdit::returnPressed, this, &LoginPanel::saveLoginName);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginPanel::savePassword);
}

bool LoginPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        FocusHighlight::enter(static_cast<QWidget *>(watched));
        if (watched == m_loginName)
            QTimer::singleShot(0, m_loginName, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == m_loginName) {
            if (m_skipLoginNameSave)
                m_skipLoginNameSave = false;
            else
                saveLoginName();
        } else {
            savePassword();
        }
        FocusHighlight::leave(static_cast<QWidget *>(watched));
    }
    return QObject::eventFilter(watched, event);
}

void LoginPanel::saveLoginName()
{
    m_window.runStoreOperation([this] {
        m_window.workspace().websites().storeLoginName(
            m_loginName->text().toLocal8Bit().toStdString());
    });
}

void LoginPanel::savePassword()
{
    m_window.runStoreOperation([this] {
        m_window.workspace().websites().storePassword(
            m_password->text().toLocal8Bit().toStdString());
    });
}

} // namespace quorvel
