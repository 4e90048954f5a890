// Starts the program's main window on a given data folder with its browser profile in a
// given folder, as the program starts, waits until the first tab has loaded its first page
// (the selected website's, or the saved address when no website is selected), then reports
// as ProbeReport.h says and quits. quorvel-bench runs it.
//
//   quorvel-startup-probe <data folder> <browser profile folder>
#include "BrowserProfile.h"
#include "BrowserTabs.h"
#include "EngineSetup.h"
#include "ProbeReport.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    StepClock clock;
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    QString profileFolder = QString::fromLocal8Bit(argv[2]);
    quorvel::BrowserProfile browserProfile(profileFolder + "/data", profileFolder + "/cache");
    clock.step("application and profile");
    quorvel::TFrmMain window(QString::fromLocal8Bit(argv[1]));
    clock.step("main window made");
    quorvel::TWebbrowser *first = window.browserTabs()->firstBrowser();
    auto loaded = [&clock, reported = false](const QUrl &url) mutable {
        if (url.scheme() == "about" || reported)
            return;
        reported = true;
        clock.step("first page loaded");
        reportLoadedAndQuit();
    };
    QObject::connect(first, &quorvel::TWebbrowser::documentComplete, &application,
                     [&loaded](quorvel::TWebbrowser *, const QUrl &url) { loaded(url); });
    window.show();
    clock.step("shown");
    // The page may have loaded while the window was made; it counts from now.
    if (first->readyState() == quorvel::TWebbrowser::ReadyState::Complete)
        loaded(first->url());
    QTimer::singleShot(0, [&] { clock.step("event loop running"); });
    return application.exec();
}
