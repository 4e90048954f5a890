#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The places the data folder may live in.
struct DataFolderPlaces {
    // The folder of the program file (QCoreApplication::applicationDirPath()).
    QString programFolder;
    // The user's data location for this program (QStandardPaths::AppDataLocation).
    QString userDataLocation;
    // Folders, with everything below them, whose programs never keep data beside them: the
    // system's shared, read-only program folders (/usr) and the folder the build installs to.
    QStringList installedFolders;
};

struct DataFolderChoice {
    QString folder;        // ends with '/'
    bool portable = false; // beside the program rather than in the user's data location
    // "Config/" beside the program when it exists there but cannot be written, so the data
    // folder is the other one: the user must be told that its data is not the one shown.
    QString unwritablePortableFolder;
};

// A portable copy keeps its data beside it: the program's folder followed by "Config/", whenever
// that folder exists there or can be created there, and takes files. Otherwise (an installed
// copy, a read-only or missing program folder, a file standing where "Config" must go) the data
// folder is "Config/" inside the user's data location. Creates the portable folder when it
// chooses it (readable by its owner only); the other one is created by createDataFolder.
DataFolderChoice chooseDataFolder(const DataFolderPlaces &places);

// The places of the running program.
DataFolderPlaces currentDataFolderPlaces();

// The data folder of the running program: chooseDataFolder(currentDataFolderPlaces()).
QString defaultDataFolder();

} // namespace quorvel
