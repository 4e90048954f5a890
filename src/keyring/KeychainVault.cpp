#include "KeychainVault.h"

#include "LocalText.h"

#include <qt6keychain/keychain.h>

namespace quorvel {

namespace {

VaultReply replyOf(const QKeychain::Job &job)
{
    VaultReply reply;
    switch (job.error()) {
    case QKeychain::NoError:
        reply.status = VaultReply::Status::Done;
        break;
    case QKeychain::EntryNotFound:
        reply.status = VaultReply::Status::NotFound;
        break;
    default:
        reply.status = VaultReply::Status::Failed;
        reply.error = toBytes(job.errorString());
        if (reply.error.empty())
            reply.error = "the keyring gave no reason";
        break;
    }
    return reply;
}

// Starts the job and answers once it finishes, if the vault is still there. The job deletes
// itself when done: the keyring library may still call it back after an answer, so it never
// dies with the vault.
template <typename JobType, typename Read>
void run(QObject *vault, JobType *job, const std::string &entry, PasswordVault::Answer answer, Read read)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a plain-text file in place of the keyring
    job->setKey(QString::fromStdString(entry));
    QObject::connect(job, &QKeychain::Job::finished, vault,
                     [job, answer = std::move(answer), read](QKeychain::Job *) {
                         VaultReply reply = replyOf(*job);
                         if (reply.ok())
                             read(*job, reply);
                         answer(reply);
                     });
    job->start();
}

} // namespace

KeychainVault::KeychainVault(QString service, QObject *parent)
    : QObject(parent), m_service(std::move(service))
{
}

void KeychainVault::read(const std::string &entry, Answer answer)
{
    run(this, new QKeychain::ReadPasswordJob(m_service), entry, std::move(answer),
        [](const QKeychain::ReadPasswordJob &job, VaultReply &reply) {
            reply.password = job.binaryData().toStdString();
        });
}

void KeychainVault::write(const std::string &entry, const std::string &password, Answer answer)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setBinaryData(QByteArray::fromStdString(password));
    run(this, job, entry, std::move(answer), [](const QKeychain::Job &, VaultReply &) {});
}

void KeychainVault::remove(const std::string &entry, Answer answer)
{
    run(this, new QKeychain::DeletePasswordJob(m_service), entry, std::move(answer),
        [](const QKeychain::Job &, VaultReply &) {});
}

} // namespace quorvel
