#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace quorvel {

// Saves the downloads that pages of one profile ask for into the user's
// Downloads folder (created when missing), each under a name that is free
// there ("report (1).pdf" when "report.pdf" exists or is being downloaded).
// Reports progress and the outcome in words for the main window.
//
// A page that starts a second download without the user's click or key press in between is
// asked about once ("This site wants to download several files"); its downloads wait, paused,
// for the answer. Names taken by anything in the folder, a symbolic link included (even one
// that points nowhere), are not used, so a download never follows a link out of the folder.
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
    // What the downloads of one page have done since the user last acted on it.
    struct PageDownloads {
        enum class Verdict { NotAsked, Asking, Allowed, Blocked };
        QString site;
        quint64 userGestures = 0;
        int sinceGesture = 0;
        Verdict verdict = Verdict::NotAsked;
        QList<QPointer<QWebEngineDownloadRequest>> waiting;
    };
    enum class Admission { Go, Wait, Refuse };

    Admission admit(QWebEngineDownloadRequest *download);
    void ask(QWebEnginePage *page);
    void onDownloadRequested(QWebEngineDownloadRequest *download);
    void onStateChanged(QWebEngineDownloadRequest *download);
    void reportProgress();

    QString m_folder;
    QSet<QWebEngineDownloadRequest *> m_running;
    QSet<QString> m_reservedPaths; // targets of running downloads, not yet complete on disk
    QHash<QWebEnginePage *, PageDownloads> m_pages;
};

} // namespace quorvel
