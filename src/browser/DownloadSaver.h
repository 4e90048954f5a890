#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace quorvel {

// Saves the downloads that pages of one profile ask for into the user's
// Downloads folder (created when missing), each under a name that is free
// there ("report (1).pdf" when "report.pdf" exists or is being downloaded).
// Reports progress and the outcome in words for the main window.
class DownloadSaver : public QObject {
    Q_OBJECT
public:
    explicit DownloadSaver(QWebEngineProfile *profile, QObject *parent = nullptr);

    // The folder downloads go to: the one set, else the user's Downloads
    // folder (QStandardPaths::DownloadLocation), else the home folder.
    QString folder() const;
    void setFolder(const QString &folder) { m_folder = folder; }

signals:
    // Bytes received and expected of the downloads running now, summed;
    // total is -1 while the size of one of them is unknown. (0, 0) once no
    // download is running any more.
    void progressChanged(qint64 received, qint64 total);
    // One download ended: "Downloaded report.pdf to /home/ann/Downloads",
    // or why it did not.
    void finished(bool ok, const QString &message);

private:
    void onDownloadRequested(QWebEngineDownloadRequest *download);
    void onStateChanged(QWebEngineDownloadRequest *download);
    void reportProgress();

    QString m_folder;
    QSet<QWebEngineDownloadRequest *> m_running;
    QSet<QString> m_reservedPaths; // targets of running downloads, not yet complete on disk
};

} // namespace quorvel
