#pragma once

#include <QDir>
#include <QFile>

#include <map>
#include <unistd.h>
#include <vector>

// Resident memory in KiB of this process and of every process it started, directly or not:
// the browser engine keeps its pages in processes of its own.
inline double residentKiBWithChildren()
{
    std::map<long, long> parentOf;
    std::map<long, double> residentOf;
    const long pageKiB = ::sysconf(_SC_PAGESIZE) / 1024;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        long pid = entry.toLong(&number);
        if (!number)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        QFile statm("/proc/" + entry + "/statm");
        if (!stat.open(QIODevice::ReadOnly) || !statm.open(QIODevice::ReadOnly))
            continue;
        // The parent is the second field after the command name, which ends with ')'.
        QByteArray line = stat.readAll();
        QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        parentOf[pid] = fields.value(1).toLong();
        residentOf[pid] =
            static_cast<double>(statm.readAll().split(' ').value(1).toLong() * pageKiB);
    }
    const long self = ::getpid();
    double total = 0;
    for (const auto &[pid, resident] : residentOf) {
        for (long p = pid; p > 1; p = parentOf.count(p) ? parentOf[p] : 0) {
            if (p == self) {
                total += resident;
                break;
            }
        }
    }
    return total;
}
