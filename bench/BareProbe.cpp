// The baseline of the start-up benchmark: a bare Qt program with one web view loading the
// same page as the program's first tab. Prints "loaded <peak RSS in KiB>" and quits.
#include "EngineSetup.h"
#include "ProbeReport.h"

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    QWebEngineView view;
    QObject::connect(&view, &QWebEngineView::loadFinished, &application,
                     [](bool) { reportLoadedAndQuit(); });
    view.resize(1200, 820);
    view.show();
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return application.exec();
}
