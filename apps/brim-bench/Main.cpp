// Every other file of this folder registers benchmarks of its own.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
