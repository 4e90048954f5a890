#pragma once

#include "AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>

// A fresh data folder for one test, removed afterwards.
class TempFolder {
public:
    std::string path() const { return m_dir.path().toStdString() + "/"; }
    std::string file(const std::string &name) const { return path() + name; }
    std::string read(const std::string &name) const
    {
        return quorvel::readWholeFile(file(name)).value_or("<missing>");
    }
    void write(const std::string &name, const std::string &content) const
    {
        quorvel::writeFileAtomically(file(name), content);
    }
    bool exists(const std::string &name) const { return quorvel::fileExists(file(name)); }

    // Takes the folder away for a while, so that every write into it fails.
    bool hide() const { return QDir().rename(m_dir.path(), hiddenPath()); }
    void unhide() const { QDir().rename(hiddenPath(), m_dir.path()); }

private:
    QString hiddenPath() const { return m_dir.path() + ".away"; }

    QTemporaryDir m_dir;
};
