#pragma once

// Runs the soak probe (several minutes) and passes its figures on.
void runSoakBenchmark();
