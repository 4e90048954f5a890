#pragma once

#include "ProcessMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

// What the start-up probes tell the parent benchmark, one line each:
//   "loaded <peak resident memory of the probe in KiB>" as soon as the first page has loaded;
//   "pss <role> <KiB>" for the probe and every process it started, once the engine has
//   settled after that page (a part of the program that starts after the first page counts).
// Then the probe quits.
inline void reportLoadedAndQuit()
{
    constexpr int settleMs = 1500;
    static bool reported = false;
    if (reported)
        return;
    reported = true;
    std::printf("loaded %.0f\n", procFigureKiB("/proc/self/status", "VmHWM:"));
    std::fflush(stdout);
    QTimer::singleShot(settleMs, [] {
        for (const ProcessShare &share : proportionalSetByProcess())
            std::printf("pss %s %.0f\n", share.role.c_str(), share.pssKiB);
        std::printf("end\n");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

// With QUORVEL_PROBE_STEPS set in the environment, writes on the error channel how long each
// step of the start took, for finding where the time goes.
class StepClock {
public:
    StepClock() : m_shown(std::getenv("QUORVEL_PROBE_STEPS") != nullptr) { m_clock.start(); }
    void step(const char *name)
    {
        if (!m_shown)
            return;
        double now = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
        std::fprintf(stderr, "step %-28s %7.1f ms (at %7.1f ms)\n", name, now - m_last, now);
        m_last = now;
    }

private:
    bool m_shown;
    QElapsedTimer m_clock;
    double m_last = 0;
};
