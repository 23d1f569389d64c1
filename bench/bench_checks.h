// What the benchmarks share: a benchmark checks its picture once before it
// times anything, and is skipped with a message when the check fails, so
// that a figure is never reported for drawing that went wrong.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace benchcheck {

// Skips the benchmark with the message when ok is false; answers ok.
inline bool expect(benchmark::State& state, bool ok, const std::string& what)
{
    if (!ok) {
        static std::string message;  // SkipWithError keeps the pointer
        message = what;
        state.SkipWithError(message.c_str());
    }
    return ok;
}

inline std::string pixelMismatch(const char* where, int x, int y, long long got, long long want)
{
    return std::string(where) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           std::to_string(got) + ", expected " + std::to_string(want);
}

}  // namespace benchcheck
