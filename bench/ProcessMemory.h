#pragma once

#include <QDir>
#include <QFile>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Memory of this process and of every process it started, directly or not: the browser
// engine keeps its pages, its drawing and its network in processes of its own.

struct TreeProcess {
    long pid = 0;
    long parent = 0;
};

// This process and all its descendants, this process first.
inline std::vector<TreeProcess> processTree()
{
    std::map<long, long> parentOf;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        long pid = entry.toLong(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The parent is the second field after the command name, which ends with ')'.
        QByteArray line = stat.readAll();
        parentOf[pid] = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLong();
    }
    const long self = ::getpid();
    std::vector<TreeProcess> tree{{self, parentOf[self]}};
    for (const auto &[pid, parent] : parentOf) {
        for (long p = parent; p > 1; p = parentOf.count(p) ? parentOf[p] : 0) {
            if (p == self) {
                tree.push_back({pid, parent});
                break;
            }
        }
    }
    return tree;
}

// A "Name: value kB" figure of a /proc file, or -1.
inline double procFigureKiB(const QString &path, const QByteArray &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble();
    }
    return -1;
}

// Resident memory in KiB of the whole tree.
inline double residentKiBWithChildren()
{
    const long pageKiB = ::sysconf(_SC_PAGESIZE) / 1024;
    double total = 0;
    for (const TreeProcess &process : processTree()) {
        QFile statm(QString("/proc/%1/statm").arg(process.pid));
        if (statm.open(QIODevice::ReadOnly))
            total += static_cast<double>(statm.readAll().split(' ').value(1).toLong() * pageKiB);
    }
    return total;
}

// The engine's process type from its command line ("zygote", "gpu-process",
// "utility:network.mojom.NetworkService", ...), or "main" for this process.
inline std::string processType(long pid)
{
    if (pid == ::getpid())
        return "main";
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    std::string type = "other", subType;
    for (const QByteArray &argument : file.readAll().split('\0')) {
        if (argument.startsWith("--type="))
            type = argument.mid(7).toStdString();
        else if (argument.startsWith("--utility-sub-type="))
            subType = ":" + argument.mid(19).toStdString();
    }
    return type + subType;
}

// What a process of the tree does. The engine forks its renderers, one for each page or
// site, from its zygote, and they keep the zygote's command line.
inline std::string processRole(const TreeProcess &process)
{
    std::string type = processType(process.pid);
    if (type == "zygote" && processType(process.parent) == "zygote")
        return "renderer";
    return type;
}

struct ProcessShare {
    std::string role;
    double pssKiB = 0;
};

// The proportional set size of every process of the tree (/proc/PID/smaps_rollup): pages
// shared between them are divided among their sharers, so the sum counts each page once.
inline std::vector<ProcessShare> proportionalSetByProcess()
{
    std::vector<ProcessShare> shares;
    for (const TreeProcess &process : processTree()) {
        double pss = procFigureKiB(QString("/proc/%1/smaps_rollup").arg(process.pid), "Pss:");
        if (pss >= 0)
            shares.push_back({processRole(process), pss});
    }
    return shares;
}
