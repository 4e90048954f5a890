#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace quorvel {

// One running copy per data folder. The first copy holds a lock file in the folder (a lock
// left by a copy that died is taken over) and listens on a local socket of the user's own; a
// second copy on the same folder asks the first one, through that socket, to bring its
// window to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    enum class Outcome {
        Only,        // this copy holds the folder
        AnotherCopy, // another living copy holds it
        CannotLock,  // the folder takes no lock file (read-only); the program runs unguarded
    };
    Outcome acquire();

    // For a second copy: asks the first one to show its window. True when it answered.
    bool activateRunningCopy();
    // Says plainly that the folder is in use, and by which process.
    QString inUseMessage() const;

    static QString lockFileName() { return QStringLiteral(".quorvel-lock"); }

signals:
    // Another copy was started on this copy's data folder.
    void activationRequested();

private:
    QString m_dataFolder;
    QString m_serverName;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace quorvel
