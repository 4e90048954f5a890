#pragma once

#include "PasswordVault.h"

#include <QObject>
#include <QString>

namespace quorvel {

// The desktop keyring (the Secret Service, or what QtKeychain finds on the platform) as a
// PasswordVault. Entries are kept under the service name given, one per entry name; the
// jobs run asynchronously and answer on this object's thread. Requests still running when it
// is destroyed run to their end but never answer.
class KeychainVault : public QObject, public PasswordVault {
    Q_OBJECT

public:
    explicit KeychainVault(QString service = QStringLiteral("Quorvel"), QObject *parent = nullptr);

    void read(const std::string &entry, Answer answer) override;
    void write(const std::string &entry, const std::string &password, Answer answer) override;
    void remove(const std::string &entry, Answer answer) override;

private:
    QString m_service;
};

} // namespace quorvel
