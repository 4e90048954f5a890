#pragma once

// Runs the fill probe: one F4 over seven remembered fields against seven paste commands.
void runFillBenchmark();
