#pragma once

// Runs the registered benchmarks inside one application object, on Qt's offscreen platform
// unless another one is asked for, with the program's embedded resources available.
int RunBenchmarks(int argc, char** argv);
