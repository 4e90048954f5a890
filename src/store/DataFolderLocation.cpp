/*
 * Picks the folder the program keeps its data in. It chooses "Config/" beside the program when the
 * program lies under no installed folder and that folder exists or can be made and a file can be
 * created in it. Otherwise it chooses "Config/" in the user's data location. Paths are compared
 * after cleaning and adding a trailing slash.
 */
#include "DataFolderLocation.h"

#include "Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace quorvel {

namespace {

QString withSlash(QString folder)
{
    folder = QDir::cleanPath(folder);
    // cleanPath drops a trailing slash except on root, so "/usr/" and "/usr" both become "/usr/",
    // and "/" stays "/".
    return folder.endsWith('/') ? folder : folder + '/';
}

bool isInside(const QString &folder, const QString &outer)
{
    if (outer.isEmpty())
        return false;
    // The trailing slashes keep "/usrlocal" from counting as inside "/usr".
    return withSlash(folder).startsWith(withSlash(outer));
}

// True when a file can be made in the folder: the real test, which also holds for root and for
// read-only file systems, where permission bits tell nothing.
bool takesFiles(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // The probe file is deleted again when probe goes out of scope.
    QTemporaryFile probe(folder + ".quorvel-probe-XXXXXX");
    return probe.open();
}

bool canHold(const QString &folder)
{
    if (!QFileInfo::exists(folder) && !createDataFolder(QFile::encodeName(folder).toStdString()))
        return false;
    return takesFiles(folder);
}

} // namespace

DataFolderChoice chooseDataFolder(const DataFolderPlaces &places)
{
    if (!places.programFolder.isEmpty()) {
        bool installed = false;
        // A single installed folder that contains the program is enough to rule out the portable
        // place.
        for (const QString &folder : places.installedFolders)
            installed = installed || isInside(places.programFolder, folder);
        QString portable = withSlash(places.programFolder) + "Config/";
        if (!installed && canHold(portable))
            return {portable, true, {}};
        if (!installed && QFileInfo(portable).isDir())
            return {withSlash(places.userDataLocation) + "Config/", false, portable};
    }
    return {withSlash(places.userDataLocation) + "Config/", false, {}};
}

DataFolderPlaces currentDataFolderPlaces()
{
    DataFolderPlaces places;
    places.programFolder = QCoreApplication::applicationDirPath();
    places.userDataLocation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    places.installedFolders = {QStringLiteral("/usr")};
#ifdef QUORVEL_INSTALL_BINDIR
    places.installedFolders << QStringLiteral(QUORVEL_INSTALL_BINDIR);
#endif
    return places;
}

QString defaultDataFolder()
{
    return chooseDataFolder(currentDataFolderPlaces()).folder;
}

} // namespace quorvel
