#include "BrowserProfile.h"
#include "DataFolderLocation.h"
#include "EngineSetup.h"
#include "InterfaceTexts.h"
#include "LocalText.h"
#include "ShutdownSignals.h"
#include "SingleInstance.h"
#include "SpellChecking.h"
#include "TFrmMain.h"
#include "Workspace.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName("quorvel");
    // Ties the windows to the installed menu entry and icon (org.quorvel.Quorvel.desktop).
    QGuiApplication::setDesktopFileName("org.quorvel.Quorvel");
    QApplication::setWindowIcon(
        QIcon::fromTheme("org.quorvel.Quorvel", QIcon(":/quorvel/logo.svg")));

    // One copy per data folder: a second start brings the first copy's window to the front.
    const quorvel::DataFolderChoice place =
        quorvel::chooseDataFolder(quorvel::currentDataFolderPlaces());
    quorvel::createDataFolder(quorvel::toBytes(place.folder));
    quorvel::SingleInstance instance(place.folder);
    if (instance.acquire() == quorvel::SingleInstance::Outcome::AnotherCopy) {
        if (instance.activateRunningCopy())
            return 0;
        QMessageBox::warning(nullptr, quorvel::texts::applicationTitle, instance.inUseMessage());
        return 1;
    }

    // Dictionaries before the first page: the engine reads their folder once.
    quorvel::SpellChecking spelling(quorvel::SpellingDictionaries::systemFolders(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        "/quorvel/spelling-words.txt"));
    // Cookies, cache and downloads of the browser tabs; outlives every browser.
    quorvel::BrowserProfile browserProfile;
    spelling.addProfile(browserProfile.profile());
    quorvel::TFrmMain window(place.folder);
    if (!place.unwritablePortableFolder.isEmpty())
        window.noteUnwritableProgramDataFolder(place.unwritablePortableFolder);
    QObject::connect(&instance, &quorvel::SingleInstance::activationRequested, &window, [&window] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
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
