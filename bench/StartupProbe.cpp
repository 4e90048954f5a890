// Starts the program's main window on a given data folder, waits until the first tab has
// loaded its first page (the selected website's, or the saved address when no website is
// selected), then prints "loaded <peak RSS in KiB>" and quits. quorvel-bench runs it.
#include "BrowserTabs.h"
#include "EngineSetup.h"
#include "ProbeReport.h"
#include "TFrmMain.h"
#include "TWebbrowser.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    quorvel::TFrmMain window(QString::fromLocal8Bit(argv[1]));
    quorvel::TWebbrowser *first = window.browserTabs()->firstBrowser();
    QObject::connect(first, &quorvel::TWebbrowser::documentComplete, &application,
                     [&](quorvel::TWebbrowser *, const QUrl &url) {
                         if (url.scheme() != "about")
                             reportLoadedAndQuit();
                     });
    window.show();
    return application.exec();
}
