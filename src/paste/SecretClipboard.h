#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace quorvel {

// Takes a secret (a pasted password) off the system clipboard again: a while after it was
// put there, and when this object goes (the program exits), as password managers do. It
// clears the clipboard only while it still holds that secret, marked as ours; whatever the
// user copied meanwhile stays. Clearing puts an empty selection in the secret's place.
class SecretClipboard : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultDelay{10000};
    // The clipboard marker that tells clipboard histories not to record a value.
    static constexpr const char *kSecretFormat = "x-kde-passwordManagerHint";

    explicit SecretClipboard(QObject *parent = nullptr);
    ~SecretClipboard() override;

    // Puts the secret on the clipboard, marked secret, and starts the delay (again).
    void put(const QString &secret);
    // Empties the clipboard now if it still holds the secret; stops watching either way.
    void clearIfStillHeld();

    bool isWatching() const { return m_timer.isActive(); }
    void setDelay(std::chrono::milliseconds delay) { m_timer.setInterval(delay); }

private:
    bool clipboardHoldsSecret() const;

    QTimer m_timer;
    QString m_secret;
    bool m_holding = false;
};

} // namespace quorvel
