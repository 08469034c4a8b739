/*
 * Samples the memory and descriptors of a running program and compares the start of a run with its
 * end. Measure() finds the process tree afresh each time and adds up its PSS, AddToWindows() files
 * the sample under the first or last Span, and PrintMemory() sets their means side by side.
 * MakeHistoryFile() stands apart and prepares the input.
 */
#include "process_memory.h"

#include "support/test_files.h"

#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <vector>

namespace ventorel::bench {

namespace {

// The program's process and the engine's below it, not the receiving server.
std::vector<int> ProcessTree()
{
    // Filled for the whole system before the walk below, as a child may be listed before its
    // parent.
    std::map<int, std::vector<int>> children;
    std::map<int, std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (!std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the listing and this read; it is then left out.
        if (!std::getline(stat, line) || line.find(')') == std::string::npos)
            continue;
        // pid (comm) state ppid ...: comm may hold spaces, so read from the last ')'.
        const auto close = line.rfind(')');
        const int pid = std::stoi(name);
        names[pid] = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        char state = 0;
        int parent = 0;
        // For "12 (a b) S 7", reading starts after ")" and gives state S and parent 7.
        std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
        children[parent].push_back(pid);
    }
    std::vector<int> tree{::getpid()};
    // The tree grows while it is walked, hence the index. A grandchild is reached only through a
    // parent that was itself taken.
    for (std::size_t next = 0; next < tree.size(); ++next) {
        for (const int child : children[tree[next]]) {
            if (names[child].starts_with("QtWebEngine"))
                tree.push_back(child);
        }
    }
    return tree;
}

long PssKb(int pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        // The colon keeps out longer names such as "Pss_Anon:"; stol skips the blanks and stops at
        // the unit.
        if (line.starts_with("Pss:"))
            return std::stol(line.substr(4));
    }
    // A process already gone has no such file and counts as 0.
    return 0;
}

}  // namespace

Sample Measure()
{
    Sample sample;
    for (const int pid : ProcessTree()) {
        sample.treePssKb += PssKb(pid);
        ++sample.processes;
    }
    sample.descriptors = test::OpenDescriptorCount();
    return sample;
}

void Span::add(const Sample& s)
{
    totalPssKb += s.treePssKb;
    peakPssKb = std::max(peakPssKb, s.treePssKb);
    ++samples;
    fewestDescriptors = std::min(fewestDescriptors, s.descriptors);
    mostDescriptors = std::max(mostDescriptors, s.descriptors);
}

void AddToWindows(int tick, int ticks, const Sample& sample, Span& first, Span& last)
{
    // Of 3000 ticks, 1 to 100 go to first and 2901 to 3000 to last; of 5, tick 3 goes to neither.
    if (tick <= WindowOf(ticks))
        first.add(sample);
    else if (tick > ticks - WindowOf(ticks))
        last.add(sample);
}

void PrintMemory(const char* what, const Span& first, const Span& last)
{
    std::printf("PSS of %s, mean of the first %d ticks: %.1f MB (peak %.1f); last %d: %.1f MB (peak %.1f); %+.1f%%\n",
                what, first.samples, first.meanMb(), first.peakPssKb / 1024.0, last.samples, last.meanMb(),
                last.peakPssKb / 1024.0, 100.0 * (last.meanMb() - first.meanMb()) / first.meanMb());
}

bool MakeHistoryFile(const std::string& path, std::size_t records)
{
    // execute() waits for the program to end, and gives a negative code if it cannot start or
    // crashes.
    const bool made = QProcess::execute(QStringLiteral(VENTOREL_MAKE_HISTORY),
                                        {QString::fromStdString(path), QString::number(records)}) == 0;
    if (!made)
        std::fprintf(stderr, "the history file could not be made\n");
    return made;
}

}  // namespace ventorel::bench
