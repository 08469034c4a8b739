// Writes a history file of plausible readings for the demo and the benchmarks:
//   ventorel_make_history FILE [RECORDS]
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [RECORDS]\n", argv[0]);
        return 2;
    }
    const long records = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 4000;
    if (records < 1 || records > 100'000'000) {
        std::fprintf(stderr, "RECORDS must be from 1 to 100000000\n");
        return 2;
    }
    try {
        ventorel::WriteHistoryFile(argv[1], ventorel::RealisticHistory(static_cast<std::size_t>(records)));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
