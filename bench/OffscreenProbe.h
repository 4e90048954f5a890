#pragma once

#include <QByteArray>
#include <QStringList>

struct ProbeResult {
    bool succeeded = false; // ended in time, with exit code 0
    QByteArray output;      // what it printed on standard output: its figures
};

// Runs one of the probe programs built beside quorvel-bench, with its windows drawn off screen
// so that the run needs no display; what it prints on standard error goes to ours.
ProbeResult runOffscreenProbe(const QString &program, const QStringList &arguments, int minutes);

// Copies a probe's figures to standard output.
void printProbeFigures(const QByteArray &figures);
