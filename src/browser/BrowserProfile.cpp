/*
 * Builds the browser tabs' disk-based web engine profile, points its persistent storage and HTTP
 * cache at per-user folders, and registers the newest instance as the one current() returns. On
 * destruction it clears that registration only if it still names this instance, then deletes the
 * download saver before the profile.
 */
#include "BrowserProfile.h"

#include "DownloadSaver.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace quorvel {

namespace {

// Set by each constructor, so a later BrowserProfile replaces an earlier one as current.
BrowserProfile *g_current = nullptr;

// Joins "quorvel/browser" onto the user's writable folder of the given kind.
QString underQuorvel(QStandardPaths::StandardLocation location)
{
    return QDir(QStandardPaths::writableLocation(location))
        .filePath(QStringLiteral("quorvel/browser"));
}

} // namespace

BrowserProfile::BrowserProfile() : BrowserProfile(defaultDataPath(), defaultCachePath()) {}

BrowserProfile::BrowserProfile(const QString &dataPath, const QString &cachePath)
    : m_profile(new QWebEngineProfile(QString::fromLatin1(kStorageName))),
      m_downloads(new DownloadSaver(m_profile, this))
{
    m_profile->setPersistentStoragePath(dataPath);
    m_profile->setCachePath(cachePath);
    m_profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    g_current = this;
}

BrowserProfile::~BrowserProfile()
{
    if (g_current == this)
        g_current = nullptr;
    // The saver watches downloads the profile owns: it goes first.
    delete m_downloads;
    // Destroying the profile closes its stores, which writes the cookies to disk.
    delete m_profile;
}

BrowserProfile *BrowserProfile::current()
{
    return g_current;
}

QString BrowserProfile::defaultDataPath()
{
    return underQuorvel(QStandardPaths::GenericDataLocation);
}

QString BrowserProfile::defaultCachePath()
{
    return underQuorvel(QStandardPaths::GenericCacheLocation);
}

} // namespace quorvel
