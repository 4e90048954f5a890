/*
 * Puts each download that the profile requests into one folder under a name that is free there,
 * and follows it until it ends. onDownloadRequested makes sure the folder exists, asks admit
 * whether the page may download now, reserves the target path in m_reservedPaths, adds the request
 * to m_running and accepts it; if the page's question is still open, it pauses the request
 * straight away. admit keeps per-page state in m_pages and queues ask, which resumes or cancels
 * the paused requests once the user answers. onStateChanged releases the reservation and the
 * running entry and emits finished. reportProgress sums every running request into progressChanged
 * after each change.
 */
#include "DownloadSaver.h"

#include "DownloadNames.h"
#include "MultipleDownloadQuestion.h"
#include "TWebbrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace quorvel {

DownloadSaver::DownloadSaver(QWebEngineProfile *profile, QObject *parent) : QObject(parent)
{
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            &DownloadSaver::onDownloadRequested);
}

QString DownloadSaver::folder() const
{
    // A folder set through setFolder wins even if it does not exist yet; mkpath in
    // onDownloadRequested creates it.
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
    // The site's suggested name is preferred and the engine's downloadFileName is the fallback;
    // either one is passed through safeDownloadFileName before it is used.
    const QString wanted = safeDownloadFileName(download->suggestedFileName().isEmpty()
                                                    ? download->downloadFileName()
                                                    : download->suggestedFileName());
    // mkpath also succeeds when the folder already exists, so false means it could not be created;
    // the request is cancelled without ever being accepted.
    if (!QDir().mkpath(folderPath)) {
        download->cancel();
        emit finished(false, tr("Could not download %1: the folder %2 cannot be created.")
                                 .arg(wanted, QDir::toNativeSeparators(folderPath)));
        return;
    }
    // Admission is decided before a name is reserved, so a refused download leaves no reservation
    // behind.
    const Admission admission = admit(download);
    if (admission == Admission::Refuse) {
        download->cancel();
        emit finished(
            false,
            tr("%1 was not downloaded: the site may not download several files.").arg(wanted));
        return;
    }
    const QDir dir(folderPath);
    // The check covers both the reservations of running downloads and the disk, so two
    // "report.pdf" downloads started together get "report.pdf" and "report (1).pdf" even though
    // neither file exists yet.
    const QString name = uniqueDownloadFileName(wanted, [&](const QString &candidate) {
        const QString path = dir.filePath(candidate);
        // A link counts even when it points nowhere: the engine would write through it.
        return m_reservedPaths.contains(path) || QFileInfo(path).isSymLink() ||
               QFileInfo::exists(path);
    });
    download->setDownloadDirectory(dir.absolutePath());
    download->setDownloadFileName(name);
    // Built with the same dir.filePath form that the check above and onStateChanged use, so the
    // strings match exactly.
    m_reservedPaths.insert(dir.filePath(name));
    m_running.insert(download);

    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &DownloadSaver::reportProgress);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
            &DownloadSaver::reportProgress);
    // isFinishedChanged covers completion, cancellation and interruption alike; onStateChanged
    // tells them apart by state().
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { onStateChanged(download); });
    // A waiting download is accepted first and then paused, so it keeps its reserved name and
    // counts in progress while the question is open.
    download->accept();
    if (admission == Admission::Wait)
        download->pause();
    // Reported at once so the new download is included before its first bytes arrive.
    reportProgress();
}

// Downloads with no page, or whose view is not a TWebbrowser, always go. For the rest, the first
// download after each user gesture goes, and later ones follow the page's verdict, which is asked
// for once.
DownloadSaver::Admission DownloadSaver::admit(QWebEngineDownloadRequest *download)
{
    QWebEnginePage *page = download->page();
    auto *browser = page ? qobject_cast<TWebbrowser *>(QWebEngineView::forPage(page)) : nullptr;
    if (!browser)
        return Admission::Go;
    // The destroyed connection is made only when the page first enters m_pages, so its entry is
    // dropped when the page goes and later lookups start fresh.
    if (!m_pages.contains(page))
        connect(page, &QObject::destroyed, this, [this, page] { m_pages.remove(page); });
    PageDownloads &state = m_pages[page];
    const QString site = page->url().host();
    // Moving to another host resets the verdict and the counters, so an answer given for one site
    // does not carry over to the next.
    if (state.site != site) {
        state = PageDownloads();
        state.site = site;
    }
    // A changed gesture count means the user acted since the last download. Example: the count is
    // 3 and two downloads follow with no new gesture; sinceGesture becomes 1 (Go) and then 2
    // (verdict consulted).
    if (browser->userGestureCount() != state.userGestures) {
        state.userGestures = browser->userGestureCount();
        state.sinceGesture = 0;
    }
    if (++state.sinceGesture == 1)
        return Admission::Go;
    switch (state.verdict) {
    case PageDownloads::Verdict::Allowed:
        return Admission::Go;
    case PageDownloads::Verdict::Blocked:
        return Admission::Refuse;
    case PageDownloads::Verdict::NotAsked:
        // Setting Asking here makes further downloads join the queue without a second question.
        state.verdict = PageDownloads::Verdict::Asking;
        // Asked after the engine's signal has returned: the download waits, paused.
        QMetaObject::invokeMethod(
            this,
            [this, page = QPointer<QWebEnginePage>(page)] {
                // The QPointer turns null if the page was destroyed before the queued call runs,
                // and then no question is asked.
                if (page)
                    ask(page);
            },
            Qt::QueuedConnection);
        // The download that triggered the question is queued as well.
        [[fallthrough]];
    case PageDownloads::Verdict::Asking:
        state.waiting.append(download);
        return Admission::Wait;
    }
    // Reached only for a value outside the four verdicts.
    return Admission::Go;
}

// The answer becomes the page's verdict for later downloads until a host change resets it.
void DownloadSaver::ask(QWebEnginePage *page)
{
    QWidget *parent = nullptr;
    if (QWebEngineView *view = QWebEngineView::forPage(page))
        parent = view->window();
    const bool allowed = askAboutMultipleDownloads(m_pages.value(page).site, parent);
    if (!m_pages.contains(page))
        return; // the page went while the question was open
    // Looked up again after the question because m_pages may have changed while it was open.
    PageDownloads &state = m_pages[page];
    state.verdict = allowed ? PageDownloads::Verdict::Allowed : PageDownloads::Verdict::Blocked;
    // The list is moved out of the state before any resume or cancel runs; the entries are
    // QPointers, so requests destroyed meanwhile are skipped.
    const QList<QPointer<QWebEngineDownloadRequest>> waiting = std::exchange(state.waiting, {});
    for (const QPointer<QWebEngineDownloadRequest> &download : waiting) {
        if (!download)
            continue;
        if (allowed)
            download->resume();
        else
            download->cancel();
    }
}

void DownloadSaver::onStateChanged(QWebEngineDownloadRequest *download)
{
    // remove returns false for a request already handled, so each download emits finished at most
    // once.
    if (!download->isFinished() || !m_running.remove(download))
        return;
    const QString name = download->downloadFileName();
    const QString folderPath = QDir::toNativeSeparators(download->downloadDirectory());
    // After this, a completed file is found by QFileInfo::exists rather than by its reservation.
    m_reservedPaths.remove(QDir(download->downloadDirectory()).filePath(name));
    // Drops every connection from the request to this saver, so no more progress or state calls
    // arrive for it.
    download->disconnect(this);
    // Recomputed without this download; when none are left, it emits (0, 0).
    reportProgress();

    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        emit finished(true, tr("Downloaded %1 to %2").arg(name, folderPath));
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        emit finished(false, tr("The download of %1 was cancelled.").arg(name));
        break;
    // Any other state, such as an interruption, uses the engine's reason text when it gives one.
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
        // Once any running download reports a size of 0 or less, total stays -1 and later sizes
        // are ignored, while received keeps summing. Example: sizes 100 and 200 give 300; sizes
        // 100 and -1 give -1.
        if (total >= 0)
            total = download->totalBytes() > 0 ? total + download->totalBytes() : -1;
    }
    emit progressChanged(received, total);
}

} // namespace quorvel
