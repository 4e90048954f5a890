#include "BrowserProfile.h"
#include "EngineSetup.h"
#include "InterfaceTexts.h"
#include "ShutdownSignals.h"
#include "SpellChecking.h"
#include "TFrmMain.h"

#include <QApplication>
#include <QIcon>
#include <QPropertyAnimation>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName("quorvel");
    QApplication::setApplicationDisplayName(quorvel::texts::applicationTitle);
    // Ties the windows to the installed menu entry and icon (org.quorvel.Quorvel.desktop).
    QGuiApplication::setDesktopFileName("org.quorvel.Quorvel");
    QApplication::setWindowIcon(
        QIcon::fromTheme("org.quorvel.Quorvel", QIcon(":/quorvel/logo.svg")));

    // Dictionaries before the first page: the engine reads their folder once.
    quorvel::SpellChecking spelling(quorvel::SpellingDictionaries::systemFolders(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        "/quorvel/spelling-words.txt"));
    // Cookies, cache and downloads of the browser tabs; outlives every browser.
    quorvel::BrowserProfile browserProfile;
    spelling.addProfile(browserProfile.profile());
    quorvel::TFrmMain window;
    quorvel::ShutdownSignals shutdownSignals;
    QObject::connect(&shutdownSignals, &quorvel::ShutdownSignals::closeRequested, &window,
                     &QWidget::close);

    // A fade-in where the window system can blend windows; elsewhere it shows plainly.
    window.setWindowOpacity(0.0);
    window.show();
    window.raise();
    auto *fadeIn = new QPropertyAnimation(&window, "windowOpacity", &window);
    fadeIn->setDuration(500);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    return application.exec();
}
