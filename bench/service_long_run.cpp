// Months of the service in a few minutes: the program with no window as its
// main() makes it, on a schedule whose own ticks never come, ticks back to
// back against a growing history file and the live receiving server.
// Reports the proportional memory (PSS) of the process and its descriptors,
// first 100 ticks against last 100.
//   ventorel_service_long_run [TICKS=3000] [RECORDS=100000]
// With --watched, the same with a dead man's switch check pinged at each
// reading, on a second live server.
//   ventorel_service_long_run --watched [TICKS=3000] [RECORDS=100000]
// With --floor, the same for the floor of its kind: a program of Qt Core and
// Network alone that posts the same form the same way, and nothing else.
//   ventorel_service_long_run --floor [TICKS=3000]
// With --start, the time from starting the installed ventorel-service to its
// first post reaching the server, seven times, and their median.
//   ventorel_service_long_run --start [RECORDS=100000]
#include "process_memory.h"
#include "service/service_program.h"
#include "support/demo_server.h"
#include "support/records.h"
#include "support/spawn.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace ventorel::bench;
using namespace std::chrono_literals;

using ventorel::test::Patience;
constexpr int Starts = 7;

std::string SettingsFor(const ventorel::test::DemoServer& server)
{
    return "[serveur]\nadresse=" + server.address() + "\nfichier=history.dat\n";
}

int FloorRun(int ticks)
{
    ventorel::test::DemoServer server;
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(server.address() + "/import/index.php")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QByteArray body(ventorel::test::ExampleBody.data(),
                          static_cast<qsizetype>(ventorel::test::ExampleBody.size()));
    Span first, last;
    for (int tick = 1; tick <= ticks; ++tick) {
        QNetworkReply* reply = network.post(request, body);
        if (!ventorel::test::WaitFor([reply] { return reply->isFinished(); }, Patience)) {
            std::fprintf(stderr, "tick %d: the post never ended\n", tick);
            return 1;
        }
        delete reply;
        network.clearConnectionCache();
        AddToWindows(tick, ticks, Measure(), first, last);
    }
    PrintMemory("a bare Qt Network program posting the same form (the floor)", first, last);
    return 0;
}

int LongRun(int ticks, std::size_t records, bool watched)
{
    ventorel::test::TempFolder program;
    ventorel::test::DemoServer server, monitor;
    const std::string history = program.file("history.dat");
    if (!MakeHistoryFile(history, records))
        return 1;
    const std::string surveillance = "[surveillance]\ncontrole=" + monitor.address() + "/ping/bench\n";
    ventorel::test::WriteFileBytes(program.file("ventorel.ini"), SettingsFor(server) + (watched ? surveillance : ""));
    // Ticks are driven here, back to back.
    const ventorel::UploadSchedule driven{24h, 24h, ventorel::UploadSchedule{}.answerPatience};
    const ventorel::test::CapturedStream journal;
    ventorel::ServiceProgram service(program.path() + "/", driven,
                                     {journal.stream(), QString::fromStdString(program.file("state"))}, u"bench"_qs);
    if (!service.start() || service.relay() == nullptr) {
        std::fprintf(stderr, "the service did not take its turn: %s", journal.text().c_str());
        return 1;
    }
    ventorel::Relay& relay = *service.relay();
    int received = 0;
    QObject::connect(&relay, &ventorel::Relay::readingStatusChanged, [&](const ventorel::ReadingStatus& status) {
        received += status.fate == ventorel::ReadingStatus::Fate::Received ? 1 : 0;
    });

    const auto more = ventorel::RealisticHistory(static_cast<std::size_t>(ticks), 2);
    Span first, last;
    for (int tick = 1; tick <= ticks; ++tick) {
        ventorel::WriteHistoryFile(history, {more[static_cast<std::size_t>(tick - 1)]}, /*append=*/true);
        relay.tick();
        if (!ventorel::test::WaitFor([&] { return received == tick; }, Patience)) {
            std::fprintf(stderr, "tick %d: the reading was not received\n", tick);
            return 1;
        }
        AddToWindows(tick, ticks, Measure(), first, last);
    }
    const int rows = relay.observations().rowCount();
    std::printf("%d ticks, %zu to %d records, %d readings received\n", ticks, records, rows, received);
    if (watched && !monitor.waitForRequests(static_cast<std::size_t>(ticks), Patience)) {
        std::fprintf(stderr, "the check did not hear of every reading\n");
        return 1;
    }
    PrintMemory(watched ? "the service, its check pinged at each reading" : "the service", first, last);
    std::printf("descriptors, first %d ticks: %d to %d; last %d: %d to %d\n", first.samples, first.fewestDescriptors,
                first.mostDescriptors, last.samples, last.fewestDescriptors, last.mostDescriptors);
    return rows == static_cast<int>(records) + ticks ? 0 : 1;
}

// Seconds from starting the installed program to its first post at the server.
double SecondsToFirstPost(const ventorel::test::TempFolder& folder)
{
    ventorel::test::DemoServer server;
    ventorel::test::WriteFileBytes(folder.file("ventorel.ini"), SettingsFor(server));
    const double started = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const pid_t service = ventorel::test::Spawn({folder.file("ventorel-service")}, folder.file("stderr"));
    const bool posted = server.waitForRequests(1, Patience);
    ::kill(service, SIGTERM);
    ::waitpid(service, nullptr, 0);
    return posted ? server.requests().front().time - started : -1;
}

int StartRun(std::size_t records)
{
    ventorel::test::TempFolder folder;
    std::filesystem::copy_file(VENTOREL_SERVICE_PROGRAM, folder.file("ventorel-service"));
    if (!MakeHistoryFile(folder.file("history.dat"), records))
        return 1;
    std::vector<double> seconds;
    for (int start = 1; start <= Starts; ++start) {
        seconds.push_back(SecondsToFirstPost(folder));
        std::printf("start %d: first post after %.3f s\n", start, seconds.back());
        if (seconds.back() < 0)
            return 1;
    }
    std::ranges::sort(seconds);
    std::printf("start to first post, %zu records, median of %d: %.3f s\n", records, Starts, seconds[Starts / 2]);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const int first = mode.starts_with("--") ? 2 : 1;
    const auto number = [&](int at, int fallback) { return argc > at ? std::max(1, std::atoi(argv[at])) : fallback; };
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int ownName = 1;
    QCoreApplication application(ownName, argv);
    if (mode == "--start")
        return StartRun(static_cast<std::size_t>(number(first, 100000)));
    const int ticks = std::max(2, number(first, 3000));
    if (mode == "--floor")
        return FloorRun(ticks);
    return LongRun(ticks, static_cast<std::size_t>(number(first + 1, 100000)), mode == "--watched");
}
