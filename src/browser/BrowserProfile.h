#pragma once

#include <QObject>
#include <QString>

class QWebEngineProfile;

namespace quorvel {

class DownloadSaver;

// The web profile of the browser tabs: one named, disk-based profile with
// its cookies, site storage and HTTP cache kept between runs, so that a
// writer stays signed in to the sites that let them (cookies the site meant
// to keep; session-only cookies end with the run as in any browser). Pages
// of this profile save their downloads with a DownloadSaver.
//
// Set-up in main(): create one BrowserProfile after the QApplication and
// before the main window, on the stack, so that it outlives every browser:
//     QApplication app(argc, argv);
//     quorvel::BrowserProfile browserProfile;
//     TFrmMain window; ...
// While it exists, BrowserTabs opens every tab with it (browsers made
// elsewhere, such as the content editor's surface, keep the engine's
// default off-the-record profile: they need no cookies). Destroying it
// before a browser that uses it is an error.
class BrowserProfile : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kStorageName = "Quorvel";

    // The profile's data under the user's data folder, its cache under the
    // user's cache folder (see defaultDataPath and defaultCachePath).
    BrowserProfile();
    // The profile's data and cache in the given folders (tests use this to
    // stay out of the real home folder).
    BrowserProfile(const QString &dataPath, const QString &cachePath);
    ~BrowserProfile() override;

    // The BrowserProfile that exists now, or none.
    static BrowserProfile *current();

    // $XDG_DATA_HOME/quorvel/browser (~/.local/share/quorvel/browser) and
    // $XDG_CACHE_HOME/quorvel/browser (~/.cache/quorvel/browser).
    static QString defaultDataPath();
    static QString defaultCachePath();

    QWebEngineProfile *profile() const { return m_profile; }
    DownloadSaver *downloads() const { return m_downloads; }

private:
    QWebEngineProfile *m_profile;
    DownloadSaver *m_downloads;
};

} // namespace quorvel
