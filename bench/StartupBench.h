#pragma once

// Start-up time, peak memory of the main process and the proportional set size of all its
// processes, of the program with 1,000 websites and 1,000 articles against a bare web view
// loading the same page.
void runStartupBenchmarks();

// The time one save point keeps the main window busy with a 1 MB article body on the design
// page, against an atomic write of the same bytes.
void runSavePointBenchmark();
