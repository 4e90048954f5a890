#include "DownloadSaver.h"

#include "DownloadNames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace quorvel {

DownloadSaver::DownloadSaver(QWebEngineProfile *profile, QObject *parent) : QObject(parent)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            &DownloadSaver::onDownloadRequested);
}

QString DownloadSaver::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

void DownloadSaver::onDownloadRequested(QWebEngineDownloadRequest *download)
{
    // "Save page" requests come only from the program, which does not make any.
    if (download->isSavePageDownload())
        return;
    const QString folderPath = folder();
    const QString wanted = safeDownloadFileName(download->suggestedFileName().isEmpty()
                                                    ? download->downloadFileName()
                                                    : download->suggestedFileName());
    if (!QDir().mkpath(folderPath)) {
        download->cancel();
        emit finished(false, tr("Could not download %1: the folder %2 cannot be created.")
                                 .arg(wanted, QDir::toNativeSeparators(folderPath)));
        return;
    }
    const QDir dir(folderPath);
    const QString name = uniqueDownloadFileName(wanted, [&](const QString &candidate) {
        const QString path = dir.filePath(candidate);
        return m_reservedPaths.contains(path) || QFileInfo::exists(path);
    });
    download->setDownloadDirectory(dir.absolutePath());
    download->setDownloadFileName(name);
    m_reservedPaths.insert(dir.filePath(name));
    m_running.insert(download);

    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &DownloadSaver::reportProgress);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
            &DownloadSaver::reportProgress);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { onStateChanged(download); });
    download->accept();
    reportProgress();
}

void DownloadSaver::onStateChanged(QWebEngineDownloadRequest *download)
{
    if (!download->isFinished() || !m_running.remove(download))
        return;
    const QString name = download->downloadFileName();
    const QString folderPath = QDir::toNativeSeparators(download->downloadDirectory());
    m_reservedPaths.remove(QDir(download->downloadDirectory()).filePath(name));
    download->disconnect(this);
    reportProgress();

    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        emit finished(true, tr("Downloaded %1 to %2").arg(name, folderPath));
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        emit finished(false, tr("The download of %1 was cancelled.").arg(name));
        break;
    default: {
        const QString reason = download->interruptReasonString();
        emit finished(false, reason.isEmpty() ? tr("Could not download %1.").arg(name)
                                              : tr("Could not download %1: %2").arg(name, reason));
        break;
    }
    }
}

void DownloadSaver::reportProgress()
{
    qint64 received = 0;
    qint64 total = 0;
    for (const QWebEngineDownloadRequest *download : std::as_const(m_running)) {
        received += download->receivedBytes();
        if (total >= 0)
            total = download->totalBytes() > 0 ? total + download->totalBytes() : -1;
    }
    emit progressChanged(received, total);
}

} // namespace quorvel
