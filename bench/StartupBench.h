#pragma once

// Start-up time and peak memory of the program with 1,000 websites and 1,000 articles,
// against a bare web view loading the same page.
void runStartupBenchmarks();
