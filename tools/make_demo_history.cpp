// Writes a history file of plausible readings for the demo and the benchmarks:
//   ventorel_make_history FILE [RECORDS] [--ending-now]
// from 2004-05-17 on, or, with --ending-now, up to this minute: the history
// of a station that still writes.
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

int main(int argc, char** argv)
{
    const bool endingNow = argc > 1 && std::string_view(argv[argc - 1]) == "--ending-now";
    if (endingNow)
        --argc;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FILE [RECORDS] [--ending-now]\n", argv[0]);
        return 2;
    }
    const long records = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 4000;
    if (records < 1 || records > 100'000'000) {
        std::fprintf(stderr, "RECORDS must be from 1 to 100000000\n");
        return 2;
    }
    try {
        auto history = ventorel::RealisticHistory(static_cast<std::size_t>(records));
        if (endingNow)
            ventorel::EndAt(history, ventorel::TimeStampAt(QDateTime::currentDateTime()));
        ventorel::WriteHistoryFile(argv[1], history);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
