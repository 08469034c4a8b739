// Months of running in a few minutes: the program as shipped (its start-up,
// window, browser engine and translations) ticks thousands of times, each
// tick once the last post has ended and the engine has idled a moment,
// against a growing history file and the live receiving server. The
// file is missing at the first tick, as when the program starts before the
// station software, and again every few hundred ticks; each time it is back
// for the next tick, which must post and close the error box with nobody
// there to press a key. Reports the proportional
// memory (PSS) of the program and the engine's processes together, and the
// program's descriptors, first 100 ticks against last 100, and how long after
// the server got each post the relay heard that it ended.
//   ventorel_long_run [TICKS=3000] [RECORDS=100000]
// With --floor, the same for the engine's floor instead: a window of the
// program's size that only shows a browser view where the program has its
// pane, posting the same form to the same server, paced and measured the
// same way.
//   ventorel_long_run --floor [TICKS=3000]
#include "app/application_setup.h"
#include "process_memory.h"
#include "support/demo_server.h"
#include "support/records.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "support/window_under_test.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QApplication>
#include <QDateTime>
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
#include <vector>

namespace {

using namespace ventorel::bench;

constexpr int FileGoneEvery = 250;  // ticks, from the first

// Each post's end as heard by whoever posted it, after its request reached
// the server, whose reply follows at once.
void PrintPostEndDelays(const std::vector<double>& heard, const ventorel::test::DemoServer& server)
{
    const std::vector<ventorel::test::DemoServer::Request> requests = server.requests();
    std::vector<double> delaysMs;
    for (std::size_t i = 0; i < std::min(heard.size(), requests.size()); ++i)
        delaysMs.push_back(1000.0 * (heard[i] - requests[i].time));
    if (delaysMs.empty())
        return;
    std::ranges::sort(delaysMs);
    std::printf("post end heard after the server got the request, over %zu posts: median %.0f ms, worst %.0f ms\n",
                delaysMs.size(), delaysMs[delaysMs.size() / 2], delaysMs.back());
}

double Now() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

int FloorRun(int ticks)
{
    ventorel::test::DemoServer server;
    // The relay's window, holding only its browser pane.
    QWidget window;
    window.resize(896, 466);
    QWebEngineView view(&window);
    view.setGeometry(432, 8, 401, 233);
    window.show();
    std::vector<double> heard;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&heard] { heard.push_back(Now()); });
    QWebEngineHttpRequest request(QUrl(QString::fromStdString(server.address() + "/import/index.php")),
                                  QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(
        QByteArray(ventorel::test::ExampleBody.data(), static_cast<qsizetype>(ventorel::test::ExampleBody.size())));
    Span first, last;
    const double start = Now();
    for (int tick = 1; tick <= ticks; ++tick) {
        view.load(request);
        if (!ventorel::test::WaitFor([&] { return heard.size() == static_cast<std::size_t>(tick); }, 20000)) {
            std::fprintf(stderr, "tick %d: the post did not end\n", tick);
            return 1;
        }
        ventorel::test::RunEventsFor(IdleMsBetweenTicks);
        AddToWindows(tick, ticks, Measure(), first, last);
    }
    std::printf("%d ticks in %.0f s\n", ticks, Now() - start);
    PrintMemory("a bare engine window posting the same form (the floor)", first, last);
    PrintPostEndDelays(heard, server);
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
    const auto window =
        ventorel::test::OpenWindow(program, "[serveur]\nadresse=" + server.address() + "\nfichier=history.dat\n");
    ventorel::Relay& relay = *ventorel::test::PartsOf(*window).relay;
    // A tick's error box holds the window while it is open.
    const auto errorBoxOpen = [&window] { return !window->window().isEnabled(); };
    std::vector<double> heard;  // each post's end, told by the relay
    int lost = 0;
    QObject::connect(&relay, &ventorel::Relay::readingStatusChanged, [&](const ventorel::ReadingStatus& status) {
        if (status.fate == ventorel::ReadingStatus::Fate::NotSent)
            return;
        heard.push_back(Now());
        lost += status.fate == ventorel::ReadingStatus::Fate::Received ? 0 : 1;
    });

    const auto more = ventorel::RealisticHistory(static_cast<std::size_t>(ticks), 2);
    Span first, last;
    const double start = Now();
    int recovered = 0, lastLoaded = 0;
    for (int tick = 1; tick <= ticks; ++tick) {
        ventorel::WriteHistoryFile(history, {more[static_cast<std::size_t>(tick - 1)]}, /*append=*/true);
        const bool fileGone = (tick - 1) % FileGoneEvery == 0;
        if (fileGone)
            std::filesystem::rename(history, history + ".away");
        const std::size_t ended = heard.size();
        relay.tick();
        if (fileGone) {
            std::filesystem::rename(history + ".away", history);
            if (!errorBoxOpen()) {
                std::fprintf(stderr, "tick %d: the missing file showed no error\n", tick);
                return 1;
            }
        } else if (!ventorel::test::WaitFor([&] { return heard.size() > ended; }, 20000)) {
            std::fprintf(stderr, "tick %d: the post did not end\n", tick);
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
        ventorel::test::RunEventsFor(IdleMsBetweenTicks);
        if (tick <= WindowOf(ticks) || tick > ticks - WindowOf(ticks)) {
            const Sample sample = Measure();
            AddToWindows(tick, ticks, sample, first, last);
            if (tick == 1 || tick == ticks)
                std::printf("tick %d: %d processes\n", tick, sample.processes);
        }
        if (tick % 500 == 0)
            std::printf("tick %d\n", tick);
    }
    const int rows = relay.observations().rowCount();
    std::printf("%d ticks in %.0f s, %zu to %d records, %zu posts, %d recoveries after a missing file\n", ticks,
                Now() - start, records, rows, heard.size(), recovered);
    PrintMemory("the program and the engine", first, last);
    PrintPostEndDelays(heard, server);
    std::printf("descriptors, first %d ticks: %d to %d; last %d: %d to %d\n", first.samples, first.fewestDescriptors,
                first.mostDescriptors, last.samples, last.fewestDescriptors, last.mostDescriptors);
    if (lost > 0)
        std::fprintf(stderr, "%d readings not received\n", lost);
    return rows == static_cast<int>(records) + lastLoaded && lost == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool floor = argc > 1 && std::string_view(argv[1]) == "--floor";
    const int first = floor ? 2 : 1;
    const int ticks = argc > first ? std::max(2, std::atoi(argv[first])) : 3000;
    const std::size_t records =
        argc > first + 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[first + 1]))) : 100000;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return ventorel::RunApplication(1, argv,
                                    [&](QApplication&) { return floor ? FloorRun(ticks) : LongRun(ticks, records); });
}
