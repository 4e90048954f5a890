// The baseline of the start-up benchmark: a bare Qt program with one web view loading the
// same page as the program's first tab. Reports as ProbeReport.h says and quits.
#include "EngineSetup.h"
#include "ProbeReport.h"

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    StepClock clock;
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    clock.step("application");
    QWebEngineView view;
    clock.step("web view made");
    QObject::connect(&view, &QWebEngineView::loadFinished, &application, [&clock](bool) {
        clock.step("first page loaded");
        reportLoadedAndQuit();
    });
    view.resize(1200, 820);
    view.show();
    clock.step("shown");
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    return application.exec();
}
