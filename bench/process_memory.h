#pragma once

// What the long runs measure, the same way for every program they compare:
// the proportional memory (PSS) of this process and the browser engine's
// processes below it, and this process's descriptors, tick after tick.
#include <cstddef>
#include <string>

namespace ventorel::bench {

// Ticks compared at each end of a run of `ticks`: 100, or half of a shorter run.
inline int WindowOf(int ticks) { return ticks < 200 ? ticks / 2 : 100; }
// After each post, the engine idles a while, as it idles for 20 minutes
// between real ticks: its garbage collection waits for idle time, and posts
// back to back would measure a heap that never gets it.
inline constexpr int IdleMsBetweenTicks = 250;

struct Sample {
    long treePssKb = 0;
    int processes = 0;
    int descriptors = 0;
};

Sample Measure();

struct Span {
    long totalPssKb = 0, peakPssKb = 0;
    int samples = 0;
    int fewestDescriptors = 1 << 30, mostDescriptors = 0;
    void add(const Sample& s);
    double meanMb() const { return samples ? totalPssKb / 1024.0 / samples : 0; }
};

// Adds `sample` of tick `tick` (from 1) of `ticks` to `first` or `last` when it falls in either window.
void AddToWindows(int tick, int ticks, const Sample& sample, Span& first, Span& last);

void PrintMemory(const char* what, const Span& first, const Span& last);

// Made by another process: a relay never holds a generator's buffers, nor
// should their freed memory shape this one's heap. Says on standard error
// when it cannot.
bool MakeHistoryFile(const std::string& path, std::size_t records);

}  // namespace ventorel::bench
