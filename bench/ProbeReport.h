#pragma once

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Prints "loaded <peak resident memory in KiB>" for the parent benchmark and quits.
inline void reportLoadedAndQuit()
{
    long peakKiB = 0;
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKiB = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    std::printf("loaded %ld\n", peakKiB);
    std::fflush(stdout);
    QCoreApplication::quit();
}
