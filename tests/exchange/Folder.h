#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

// A fresh folder for one test, removed afterwards, with plain file helpers.
class Folder {
public:
    // The path ends with a separator, as the program's folders do.
    QString path() const { return m_dir.path() + "/"; }
    QString file(const QString &name) const { return path() + name; }

    void write(const QString &name, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void makeFolder(const QString &name) const { QDir().mkpath(file(name)); }

    // Every entry of the top level, hidden ones included, sorted.
    QStringList entries(const QString &sub = QString()) const
    {
        return QDir(file(sub)).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_dir;
};
