// Months of running in a few minutes: the program as shipped (its start-up,
// window, browser engine and translations) ticks thousands of times, back to
// back, against a growing history file and the live receiving server. The
// file is missing at the first tick, as when the program starts before the
// station software, and again every few hundred ticks; each time it is back
// for the next tick, which must post and close the error box with nobody
// there to press a key. Reports the proportional
// memory (PSS) of the program and the engine's processes together, and the
// program's descriptors, first 100 ticks against last 100.
//   ventorel_long_run [TICKS=3000] [RECORDS=100000]
// With --floor, the same for the engine's floor instead: a window of the
// program's size that only shows a browser view where the program has its
// pane, posting the same form to the same server, ticks back to back,
// measured the same way.
//   ventorel_long_run --floor [TICKS=3000]
#include "app/application_setup.h"
#include "process_memory.h"
#include "support/demo_server.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QApplication>
#include <QProcess>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <unistd.h>

namespace {

using namespace ventorel::bench;

constexpr int FileGoneEvery = 250;  // ticks, from the first

int FloorRun(int ticks)
{
    ventorel::test::DemoServer server;
    // The relay's window, holding only its browser pane.
    QWidget window;
    window.resize(896, 466);
    QWebEngineView view(&window);
    view.setGeometry(432, 8, 401, 233);
    window.show();
    QWebEngineHttpRequest request(QUrl(QString::fromStdString(server.address() + "/import/index.php")),
                                  QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(
        QByteArray(ventorel::test::ExampleBody.data(), static_cast<qsizetype>(ventorel::test::ExampleBody.size())));
    Span first, last;
    for (int tick = 1; tick <= ticks; ++tick) {
        view.load(request);
        if (!server.waitForRequests(static_cast<std::size_t>(tick), 20000)) {
            std::fprintf(stderr, "tick %d: no post reached the server\n", tick);
            return 1;
        }
        AddToWindows(tick, ticks, Measure(), first, last);
    }
    PrintMemory("a bare engine window posting the same form (the floor)", first, last);
    return 0;
}

int LongRun(int ticks, std::size_t records)
{
    ventorel::test::TempFolder program;
    ventorel::test::DemoServer server;
    const std::string history = program.file("history.dat");
    if (!MakeHistoryFile(history, records))
        return 1;
    // Ticks are driven here, back to back.
    const auto window = ventorel::test::OpenWindowWithoutTimer(program, "[serveur]\nadresse=" + server.address() +
                                                                            "\nfichier=history.dat\n");
    ventorel::Relay& relay = *ventorel::test::PartsOf(*window).relay;
    // A tick's error box holds the window while it is open.
    const auto errorBoxOpen = [&window] { return !window->isEnabled(); };

    const auto more = ventorel::RealisticHistory(static_cast<std::size_t>(ticks), 2);
    Span first, last;
    std::size_t posts = 0;
    int recovered = 0, lastLoaded = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        ventorel::WriteHistoryFile(history, {more[static_cast<std::size_t>(tick - 1)]}, /*append=*/true);
        const bool fileGone = (tick - 1) % FileGoneEvery == 0;
        if (fileGone)
            std::filesystem::rename(history, history + ".away");
        relay.tick();
        if (fileGone) {
            std::filesystem::rename(history + ".away", history);
            if (!errorBoxOpen()) {
                std::fprintf(stderr, "tick %d: the missing file showed no error\n", tick);
                return 1;
            }
        } else if (!server.waitForRequests(++posts, 20000)) {
            std::fprintf(stderr, "tick %d: no post reached the server\n", tick);
            return 1;
        } else if ((tick - 2) % FileGoneEvery == 0) {
            if (errorBoxOpen()) {
                std::fprintf(stderr, "tick %d: the error box stayed open after a success\n", tick);
                return 1;
            }
            ++recovered;
        }
        if (!fileGone)
            lastLoaded = tick;
        if (tick <= Window || tick > ticks - Window) {
            const Sample sample = Measure();
            AddToWindows(tick, ticks, sample, first, last);
            if (tick == 1 || tick == ticks)
                std::printf("tick %d: %d processes\n", tick, sample.processes);
        }
        if (tick % 500 == 0)
            std::printf("tick %d\n", tick);
    }
    const int rows = relay.observations().rowCount();
    std::printf("%d ticks, %zu to %d records, %zu posts, %d recoveries after a missing file\n", ticks, records, rows,
                posts, recovered);
    PrintMemory("the program and the engine", first, last);
    std::printf("descriptors, first %d ticks: %d to %d; last %d: %d to %d\n", Window, first.fewestDescriptors,
                first.mostDescriptors, Window, last.fewestDescriptors, last.mostDescriptors);
    return rows == static_cast<int>(records) + lastLoaded ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool floor = argc > 1 && std::string_view(argv[1]) == "--floor";
    const int first = floor ? 2 : 1;
    const int ticks = argc > first ? std::max(2 * Window, std::atoi(argv[first])) : 3000;
    const std::size_t records =
        argc > first + 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[first + 1]))) : 100000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return ventorel::RunApplication(1, argv,
                                    [&](QApplication&) { return floor ? FloorRun(ticks) : LongRun(ticks, records); });
}
