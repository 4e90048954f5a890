#include "SecretClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace quorvel {

SecretClipboard::SecretClipboard(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultDelay);
    connect(&m_timer, &QTimer::timeout, this, &SecretClipboard::clearIfStillHeld);
}

SecretClipboard::~SecretClipboard()
{
    // Before the application goes, so the secret is not handed on to a clipboard manager.
    clearIfStillHeld();
}

void SecretClipboard::put(const QString &secret)
{
    auto *data = new QMimeData;
    data->setText(secret);
    data->setData(kSecretFormat, "secret");
    QGuiApplication::clipboard()->setMimeData(data);
    m_secret = secret;
    m_holding = true;
    m_timer.start();
}

void SecretClipboard::clearIfStillHeld()
{
    m_timer.stop();
    if (!m_holding)
        return;
    if (clipboardHoldsSecret()) {
        // An empty selection in its place, not a released one: a clipboard keeper (weston's,
        // for one) re-offers its own copy of a selection its owner releases.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
    }
    m_holding = false;
    m_secret.clear();
}

bool SecretClipboard::clipboardHoldsSecret() const
{
    // Without a GUI application (already gone at exit) there is no clipboard to look at.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The user's own copy of the same text carries no marker: it is theirs, not ours.
    return data && data->hasFormat(QString::fromLatin1(kSecretFormat)) && data->text() == m_secret;
}

} // namespace quorvel
