// Months of running in a few minutes: drives the upload tick thousands of
// times against a growing history file and the live receiving server, and
// reports whether the program's memory and descriptors stay flat.
//   ventorel_long_run [TICKS=3000] [RECORDS=100000]
#include "app/main_window.h"
#include "support/demo_server.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

struct Sample {
    long rssKb = 0;
    int descriptors = 0;
};

Sample Measure()
{
    Sample sample;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            sample.rssKb = std::stol(line.substr(6));
    }
    sample.descriptors = ventorel::test::OpenDescriptorCount();
    return sample;
}

struct Window {
    long peakRssKb = 0;
    int fewestDescriptors = 1 << 30, mostDescriptors = 0;
    void add(const Sample& s)
    {
        peakRssKb = std::max(peakRssKb, s.rssKb);
        fewestDescriptors = std::min(fewestDescriptors, s.descriptors);
        mostDescriptors = std::max(mostDescriptors, s.descriptors);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const int ticks = argc > 1 ? std::max(200, std::atoi(argv[1])) : 3000;
    const std::size_t records = argc > 2 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[2]))) : 100000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    int qtArgc = 1;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(qtArgc, argv);

    ventorel::test::TempFolder program;
    ventorel::test::DemoServer server;
    const std::string history = program.file("history.dat");
    ventorel::WriteHistoryFile(history, ventorel::RealisticHistory(records));
    ventorel::test::WriteFileBytes(program.file("ventorel.ini"),
                                   "[serveur]\nadresse=" + server.address() + "\nfichier=history.dat\n");
    ventorel::MainWindow window(program.path() + "/");
    window.uploadTimer->stop();  // ticks are driven here, back to back
    window.show();

    const auto more = ventorel::RealisticHistory(static_cast<std::size_t>(ticks), 2);
    Window first, last;
    for (int tick = 1; tick <= ticks; ++tick) {
        ventorel::WriteHistoryFile(history, {more[static_cast<std::size_t>(tick - 1)]}, /*append=*/true);
        window.onUploadTick();
        if (!server.waitForRequests(static_cast<std::size_t>(tick), 20000)) {
            std::fprintf(stderr, "tick %d: no post reached the server\n", tick);
            return 1;
        }
        const Sample sample = Measure();
        if (tick <= 100)
            first.add(sample);
        if (tick > ticks - 100)
            last.add(sample);
        if (tick % 500 == 0)
            std::printf("tick %d: RSS %.1f MB, %d descriptors\n", tick, sample.rssKb / 1024.0, sample.descriptors);
    }
    const int rows = window.observationGrid->model()->rowCount();
    std::printf("%d ticks, %zu to %d records\n", ticks, records + 1, rows);
    std::printf("peak RSS, first 100 ticks: %.1f MB; last 100: %.1f MB (%+.1f%%)\n", first.peakRssKb / 1024.0,
                last.peakRssKb / 1024.0, 100.0 * (last.peakRssKb - first.peakRssKb) / first.peakRssKb);
    std::printf("descriptors, first 100 ticks: %d to %d; last 100: %d to %d\n", first.fewestDescriptors,
                first.mostDescriptors, last.fewestDescriptors, last.mostDescriptors);
    return rows == static_cast<int>(records) + ticks ? 0 : 1;
}
