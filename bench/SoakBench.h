#pragma once

// The long run of commands through the main window ("quorvel-bench soak").
void runSoakBenchmark();

// One hundred paste commands into the fields of a local form through the main window: the
// median time of one, its hold included, and how many values arrived exactly.
void runPasteBenchmark();
