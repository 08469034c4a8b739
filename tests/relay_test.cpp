// The relay's schedule, on a short clock, and what it says of each reading,
// told here how each post ended.
#include "base/file.h"
#include "relay/journal_memory.h"
#include "relay/reading_journal.h"
#include "relay/reading_status.h"
#include "relay/relay.h"
#include "relay/standard_error.h"
#include "station/record_time.h"
#include "support/record_at.h"
#include "support/test_files.h"
#include "support/wait_for.h"
#include "tools/history_writer.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sstream>

namespace ventorel {
namespace {

using Fate = ReadingStatus::Fate;
using Ending = PostOutcome::Ending;

using test::Patience;

using namespace std::chrono_literals;

// Ticks 20 ms apart at start, then an hour apart.
const UploadSchedule ShortSchedule{20ms, 1h, 1s};

// The test stands in for whatever sends the posts: it listens for postRequested and answers with
// postEnded, so no server is needed at the addresses used. Relays made in one test share the
// folder, the journal, the memory and the clock, so destroying one and making another plays a
// restart of the program.
class RelayTest : public testing::Test {
protected:
    // A relay for the station in `program`, not started: the test ticks it,
    // or starts it.
    std::unique_ptr<Relay> make(const std::string& address, const UploadSchedule& schedule = ShortSchedule)
    {
        // Rewrites the settings at each call, so a second make in the same test also resets any
        // edit to them. A test that needs the settings left alone, or the station in another
        // folder, calls relayAt instead.
        test::WriteFileBytes(program.file("ventorel.ini"), "[serveur]\nadresse=" + address + "\n");
        return relayAt(program.path(), schedule);
    }
    // A relay for the station in `folder`, on the test's clock, its journal
    // the test's unless `place` says where.
    std::unique_ptr<Relay> relayAt(const std::string& folder, UploadSchedule schedule = ShortSchedule,
                                   std::optional<JournalPlace> place = std::nullopt)
    {
        // Replaces any clock the caller's schedule had, which is why the schedule comes in by
        // value. The lambda reads the fixture's member at each call, so assigning to it moves the
        // time for a relay that already exists; a relay must therefore not outlive the fixture.
        schedule.clock = [this] { return now; };
        auto relay = std::make_unique<Relay>(
            folder + "/", schedule,
            place.value_or(JournalPlace{journal.stream(), QString::fromStdString(state.path())}));
        relay->setSeparators({',', '/'});  // a French user's, whoever runs the tests
        return relay;
    }
    // The first tick comes a starting period later, once the test waits, so a spy attached to the
    // returned relay still sees it.
    std::unique_ptr<Relay> start(const std::string& address)
    {
        auto relay = make(address);
        relay->start();
        return relay;
    }
    // The example record carries its own fixed date in 2004, far behind the relays' clock. Tests
    // that depend on a record's age use ExampleRecordAt instead.
    void writeHistory() { WriteHistoryFile(program.file("history.dat"), {test::ExampleRecord()}); }
    // Needs at least one signal in the spy: back() on an empty one is undefined. A test that isn't
    // sure a status was said checks the size first.
    static ReadingStatus lastStatus(const QSignalSpy& spy) { return spy.back().front().value<ReadingStatus>(); }
    // Ticks `relay`, and ends the post it asks for as `outcome`.
    static void postEndingAs(Relay& relay, const PostOutcome& outcome)
    {
        // Attached before the tick, because the request is emitted while tick() runs. Its first
        // argument is the number that postEnded needs to tell which post is over. The tick must
        // really ask for a post, so the history and an address have to be in place; otherwise the
        // spy is empty and back() is undefined.
        QSignalSpy posts(&relay, &Relay::postRequested);
        relay.tick();
        relay.postEnded(posts.back().front().value<quint64>(), outcome);
    }
    // The journal's lines, without their stamps.
    std::vector<std::string> journalLines() const { return WithoutStamps(journal.text()); }
    static std::vector<std::string> WithoutStamps(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream said(text);
        // Cuts each line after its second space, the one that ends the date and time: "2026-12-16
        // 14:00 la station" becomes "la station". An "(envoi du ...)" that follows the stamp is
        // kept, so it would show at the start of a line.
        for (std::string line; std::getline(said, line);)
            lines.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        return lines;
    }

    // What the journal remembers lives in a folder of its own, not in the station's. It thus
    // outlasts each relay, and is still found when a test renames the station's folder.
    test::TempFolder program, state;
    // One stream for the whole test: lines from before and after a restart follow each other in
    // it, so a test can check that the second relay didn't repeat the first.
    test::CapturedStream journal;
    // Stands still unless a test moves it. Two ticks in a row have the same time, hence outages of
    // "0 s" in some expected lines.
    QDateTime now = QDateTime::currentDateTime();  // the relays' clock
};

TEST(UploadSchedule, TheProgramsTryEverySecondThenPostEveryTwentyMinutesAndWaitAMinuteForAnAnswer)
{
    // Default-constructed with no field set, so the checks are on the type's own initial values,
    // which the short schedules of the other tests replace.
    const UploadSchedule standard;
    EXPECT_EQ(standard.startingPeriod, 1s);
    EXPECT_EQ(standard.runningPeriod, 20min);
    EXPECT_EQ(standard.answerPatience, 1min);
}

TEST(UploadSchedule, SettingTheSameIntervalKeepsThePeriodRunning)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);  // counts in milliseconds, so a restart shows
    timer.start(20min);
    // Lets more than 50 ms of the period go by first. A timer that was restarted would then show
    // nearly the full 20 minutes again, clearly more than what was left; without this wait the two
    // could not be told apart.
    ASSERT_TRUE(test::WaitFor([&] { return timer.remainingTimeAsDuration() < 20min - 50ms; }, test::Patience));
    const auto remaining = timer.remainingTimeAsDuration();
    SetIntervalKeepingPeriod(timer, 20min);
    EXPECT_LE(timer.remainingTimeAsDuration(), remaining) << "the period restarted";

    // A different interval must take effect at once. If it waited for the running period to end,
    // close to 20 minutes would still remain instead of a second at most.
    SetIntervalKeepingPeriod(timer, 1s);
    EXPECT_EQ(timer.intervalAsDuration(), 1s);
    EXPECT_LE(timer.remainingTimeAsDuration(), 1s) << "the new interval was not applied";
    EXPECT_TRUE(timer.isActive());
}

TEST_F(RelayTest, TheFirstTickThatPostsSetsTheRunningPeriod)
{
    writeHistory();
    const auto relay = start("http://127.0.0.1:9");
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    ASSERT_TRUE(posts.wait(Patience)) << "the first tick comes a starting period after start";
    // The signal's second argument is the whole request. The relay builds the address and body
    // itself; the post is never answered here, and the schedule changes all the same.
    const auto request = posts.front().at(1).value<ServerRequest>();
    EXPECT_EQ(request.url.toString(), "http://127.0.0.1:9/import/index.php");
    EXPECT_EQ(request.body.toStdString(), test::ExampleBody);
    // Counted from the fixture's clock, which stands still while the tick came in real time, so
    // two seconds either way are allowed. An hour is ShortSchedule's running period; the starting
    // one would give 20 ms.
    const QDateTime next = relay->nextTick();
    EXPECT_NEAR(now.secsTo(next), 3600, 2);
}

TEST_F(RelayTest, TheStartingPeriodEndsAtTheFirstTickThatPostsWhateverTheSchedule)
{
    writeHistory();
    const auto relay = make("http://127.0.0.1:9", {1h, 1h, 1s});  // periods alike: only the state tells them apart
    EXPECT_FALSE(relay->nextTick().isValid());
    relay->start();
    EXPECT_FALSE(relay->nextTick().isValid()) << "the starting period, a moment from its first try";
    // Called by hand, as the relay's own first tick is an hour away. It asks for a post, and that
    // ends the starting period: nextTick() goes from invalid to an hour ahead though the two
    // periods have the same length.
    relay->tick();
    EXPECT_NEAR(now.secsTo(relay->nextTick()), 3600, 2);
}

TEST_F(RelayTest, ATickThatFailsKeepsTryingEachStartingPeriod)
{
    // Started with settings but no history file, so each tick fails on reading the station. Two
    // failures are waited for, since one alone would not show that the relay tries again.
    const auto relay = start("http://127.0.0.1:9");
    QSignalSpy failures(relay.get(), &Relay::failed);
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    ASSERT_TRUE(test::WaitFor([&] { return failures.size() >= 2; }, Patience));
    EXPECT_EQ(failures.front().at(0).value<Relay::Operation>(), Relay::Operation::Tick);
    EXPECT_EQ(failures.front().at(1).value<std::string>(), "Fichier introuvable");
    EXPECT_FALSE(relay->nextTick().isValid()) << "not in the starting period any more";
    // A tick that fails before any post has its status said at once, there being no answer to wait
    // for, with the same text as the failure.
    const ReadingStatus status = lastStatus(statuses);
    EXPECT_EQ(status.fate, Fate::NotSent);
    EXPECT_EQ(status.detail, "Fichier introuvable");
    EXPECT_FALSE(status.nextTick.isValid()) << "the next try is a moment away";
    EXPECT_TRUE(posts.isEmpty());

    // The file turns up while the relay runs: the next try finds it and posts without a restart,
    // and only then does the running period begin.
    writeHistory();
    ASSERT_TRUE(posts.wait(Patience));
    EXPECT_NEAR(now.secsTo(relay->nextTick()), 3600, 2);
}

TEST_F(RelayTest, WithNoAddressNothingIsPostedAndTheScheduleStays)
{
    writeHistory();
    // The key is there with nothing after it, which counts as having no address. The tick reports
    // it through nothingSent with a reason, rather than by asking for a post.
    const auto relay = make("");
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    QSignalSpy nothing(relay.get(), &Relay::nothingSent);
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    relay->tick();
    EXPECT_TRUE(posts.isEmpty());
    ASSERT_EQ(nothing.size(), 1);
    EXPECT_EQ(nothing.front().front().value<NoRequest>().reason, NoRequest::Reason::NoAddress);
    // The next tick stays invalid because nothing was posted. The relay keeps trying each starting
    // period, so an address written a moment later is soon used.
    EXPECT_FALSE(relay->nextTick().isValid()) << "the starting period ended with nothing sent";
    ASSERT_EQ(statuses.size(), 1);
    EXPECT_EQ(lastStatus(statuses).detail,
              QString::fromStdString("aucune adresse de serveur dans " + program.file("ventorel.ini")));
}

TEST_F(RelayTest, EachReadingIsReportedOnceItsPostEnds)
{
    writeHistory();
    const auto relay = make("http://127.0.0.1:9");
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    // Ticks without ending the post, so the test can look at what is said in between, and returns
    // the number to end it with.
    const auto post = [&] {
        relay->tick();
        return posts.back().front().value<quint64>();
    };

    const quint64 first = post();
    EXPECT_TRUE(statuses.isEmpty()) << "nothing is said before the post ends";
    relay->postEnded(first, {Ending::Accepted, 200});
    EXPECT_EQ(lastStatus(statuses).fate, Fate::Received);
    EXPECT_EQ(lastStatus(statuses).detail, "200");
    // The example record's own time, in local time. Status and last reading received both go by
    // it, though the post went at the fixture's clock, years later.
    const QDateTime recorded(QDate(2004, 5, 17), QTime(14, 5, 59));
    EXPECT_EQ(lastStatus(statuses).recordedAt, recorded);
    EXPECT_EQ(lastStatus(statuses).lastReceived, recorded) << "the last reading received is named by its own time";

    const quint64 second = post();
    const QDateTime posted = now;
    // Moves the clock between the tick and its answer, so the two times differ by 30 seconds and
    // the check on the status can tell which one was kept.
    now = now.addSecs(30);  // the answer takes a while
    relay->postEnded(second, {Ending::RefusedByServer, 500});
    EXPECT_EQ(lastStatus(statuses).fate, Fate::NotReceived);
    EXPECT_EQ(lastStatus(statuses).time, posted) << "the reading is its tick's, not its answer's";
    EXPECT_EQ(lastStatus(statuses).detail, u"le serveur a r\u00E9pondu 500");
    EXPECT_EQ(lastStatus(statuses).lastReceived, recorded);

    test::TempFolder current;  // where the direct send writes its file
    const test::ScopedCurrentFolder inCurrent(current.path());
    // The direct send uses the same postRequested signal with a number of its own. When that post
    // ends, the relay must tell by the number that it wasn't a reading: taken for one, this
    // unreachable server would be said as a reading not received.
    relay->sendImportRequest();
    const int before = static_cast<int>(statuses.size());
    relay->postEnded(posts.back().front().value<quint64>(), {Ending::ServerUnreachable});
    EXPECT_EQ(statuses.size(), before) << "the direct send's outcome is not the reading's";

    // Comes from outside any post, so it is said at once with the text given. The status still has
    // a next tick: a failed channel doesn't stop the schedule.
    relay->channelFailed(u"le canal s'est arr\u00EAt\u00E9"_qs);
    EXPECT_EQ(lastStatus(statuses).fate, Fate::ChannelFailed);
    EXPECT_EQ(lastStatus(statuses).detail, u"le canal s'est arr\u00EAt\u00E9");
    EXPECT_TRUE(lastStatus(statuses).nextTick.isValid());
}

TEST_F(RelayTest, AFailedSaveOrDirectSendLeavesTheReadingsStatusAndJournal)
{
    writeHistory();
    const auto relay = make("http://127.0.0.1:9");
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    QSignalSpy failures(relay.get(), &Relay::failed);
    relay->tick();
    relay->postEnded(posts.back().front().value<quint64>(), {Ending::Accepted, 200});
    ASSERT_EQ(statuses.size(), 1);

    test::TempFolder current;  // where the direct send's file cannot be written
    // A folder that already has the file's name makes opening it for writing fail for any user,
    // which taking away a permission would not do for root.
    std::filesystem::create_directory(current.file("_donnes.csv"));
    const test::ScopedCurrentFolder inCurrent(current.path());
    // Kept so that only what the two failed actions add is looked at, whatever the tick wrote
    // before them.
    const std::string before = journal.text();
    relay->saveCsv(QString::fromStdString(program.file("no-such-folder/releves.csv")));
    relay->sendImportRequest();
    const std::string said = journal.text().substr(before.size());

    // Both failures are told through failed(), each with its own operation, which is how a
    // listener tells them from a failed tick. The one status and the one post counted below are
    // the first tick's.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_EQ(failures[0].front().value<Relay::Operation>(), Relay::Operation::Save);
    EXPECT_EQ(failures[1].front().value<Relay::Operation>(), Relay::Operation::DirectSend);
    EXPECT_EQ(statuses.size(), 1) << "a failed button was said as the reading's fate";
    EXPECT_EQ(said, "") << "the journal says readings stopped";
    EXPECT_EQ(posts.size(), 1) << "a failed direct send posted";
}

TEST_F(RelayTest, EachTickReadsTheSettingsAgainAndSaysWhichKeysChanged)
{
    writeHistory();
    const auto relay = make("http://127.0.0.1:9");
    QSignalSpy posts(relay.get(), &Relay::postRequested);
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    QSignalSpy moves(relay.get(), &Relay::stationMoved);
    const std::string settings = program.file("ventorel.ini");
    // The address is taken from the latest request, so it tells what the settings were at that
    // tick, not when the relay was made.
    const auto postedTo = [&] { return posts.back().at(1).value<ServerRequest>().url.toString().toStdString(); };

    relay->tick();
    EXPECT_EQ(postedTo(), "http://127.0.0.1:9/import/index.php");
    // Changes the address and adds three keys, among them a code and two addresses that hold a
    // secret. The journal must then name the four keys without writing what any of them is set to.
    test::WriteFileBytes(settings, "[serveur]\nadresse=http://127.0.0.1:10\ncodeimport=secret\n[surveillance]\n"
                                   "controle=http://127.0.0.1:9/secret\nalerte=json://secret@127.0.0.1:9\n");
    relay->tick();
    EXPECT_EQ(postedTo(), "http://127.0.0.1:10/import/index.php") << "an edit waited for a restart";
    relay->tick();  // nothing changed: nothing said

    // With the settings gone the tick still runs but has nowhere to post: the count stays at the
    // three posts of the first three ticks. None of those was ended, and yet each tick asked for a
    // new one.
    std::filesystem::remove(settings);
    relay->tick();
    EXPECT_EQ(posts.size(), 3);
    EXPECT_EQ(lastStatus(statuses).detail, QString::fromStdString("aucun fichier de r\xC3\xA9glages " + settings));

    // The relay was made with the old path. A tick after the rename must find the station where it
    // went and report that folder with a slash at its end, the form the relay was given.
    const std::string moved = program.path() + "-moved";
    std::filesystem::rename(program.path(), moved);
    relay->tick();
    // Moved back at once, because the fixture's folder object still names the old path.
    std::filesystem::rename(moved, program.path());
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.front().front().toString().toStdString(), moved + "/");

    std::vector<std::string> changes;
    std::istringstream said(journal.text());
    // Picks the lines about changed settings by a part of the word without accents, then drops
    // everything up to the first " : ". The text that is left has a second " : ", before the keys,
    // and is compared whole.
    for (std::string line; std::getline(said, line);)
        if (line.find("modifi") != std::string::npos)
            changes.push_back(line.substr(line.find(" : ") + 3));
    // The same line is expected twice: the edit changed one key and added three, and the removal
    // took the same four away. The tick between them, with nothing changed, adds none.
    const std::string changed =
        "r\xC3\xA9glages modifi\xC3\xA9s dans " + settings + " : adresse, codeimport, controle, alerte.";
    EXPECT_EQ(changes, std::vector<std::string>({changed, changed}))
        << "the edit and the removal, each said once, no value shown";
}

TEST_F(RelayTest, AStationThatStopsWritingIsToldOnceAndSoIsItsReturn)
{
    const UploadSchedule minutes{20ms, 1min, 1s};  // silent after two minutes without a record
    const QDateTime lastRecord = now.addSecs(-600);
    // Returns the status by value, so it can still be read once the relay is gone. In the calls
    // with *make(...), the relay lives until the end of the full expression and is then destroyed.
    const auto postAndReceive = [&](Relay& relay) {
        QSignalSpy statuses(&relay, &Relay::readingStatusChanged);
        postEndingAs(relay, {Ending::Accepted, 200});
        return lastStatus(statuses);
    };

    // 90 seconds old, under the limit of two running periods, which is 120 seconds here. Nothing
    // may be journaled for it: the lines counted at the end include this relay's.
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(now.addSecs(-90))});
    EXPECT_FALSE(postAndReceive(*make("http://127.0.0.1:9", minutes)).silentSince.isValid())
        << "silent after one period and a half";

    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(lastRecord)});
    {
        const auto relay = make("http://127.0.0.1:9", minutes);
        const ReadingStatus silent = postAndReceive(*relay);
        // The expected time goes through the record's own time stamp and back, as the relay's
        // does. Comparing with lastRecord itself could fail on whatever part of the time the stamp
        // doesn't hold.
        EXPECT_EQ(silent.silentSince, RecordedAt(test::ExampleRecordAt(lastRecord).timeStamp, now));
        EXPECT_TRUE(
            StatusLineText(silent, now)
                .contains(u"La station n'a rien \u00E9crit depuis "_qs + silent.silentSince.toString(u"HH'h'mm"_qs)));
        // A second tick on the same silent station, which must add no line. The block then ends
        // and destroys the relay, so the next one knows of the silence only by what the journal
        // kept.
        postAndReceive(*relay);
    }

    // Across a restart, two records: the silence lasted until the first.
    WriteHistoryFile(program.file("history.dat"),
                     {test::ExampleRecordAt(lastRecord.addSecs(300)), test::ExampleRecordAt(now)}, true);
    EXPECT_FALSE(postAndReceive(*make("http://127.0.0.1:9", minutes)).silentSince.isValid());
    const std::vector<std::string> lines = journalLines();
    // Two lines for three relays and four readings. The length is 5 min, from the last record
    // before the silence to the first one after it (lastRecord plus 300 seconds), not the 10 min
    // up to the newest record.
    ASSERT_EQ(lines.size(), 2u) << journal.text();
    EXPECT_TRUE(lines[0].starts_with("la station n'\xC3\xA9"
                                     "crit plus depuis"))
        << lines[0];
    EXPECT_EQ(lines[1], "la station \xC3\xA9"
                        "crit de nouveau, apr\xC3\xA8s 5 min sans relev\xC3\xA9");
}

TEST_F(RelayTest, AStationIsToldSilentByWhatItWritesWhateverItsClockReads)
{
    const UploadSchedule twentyMinutes{20ms, 20min, 1s};
    // The lines are the expected beginnings, in order. An hour behind, the first record looks 3600
    // seconds old, over the 2400 of two periods, so the station is told silent; the second tick
    // sees a new record and says it writes again. Ahead and stopped, the record's time is still in
    // the future at the last tick (7200 against 4800 seconds), yet the silence must be told
    // because no new record came.
    const struct {
        const char* station;
        int clockAhead;  // seconds
        bool writes;
        std::vector<std::string> lines;
    } cases[] = {
        // Kept on standard time in summer: only the first sight goes by its age.
        {"an hour behind, writing",
         -3600,
         true,
         {"la station n'\xC3\xA9"
          "crit plus depuis",
          "la station \xC3\xA9"
          "crit de nouveau"}},
        {"on time, writing", 0, true, {}},
        {"ahead, stopped",
         7200,
         false,
         {"l'horloge de la station avance", "la station n'\xC3\xA9"
                                            "crit plus depuis"}},
    };
    // Written once for all the cases, since they call relayAt, which leaves the settings alone.
    test::WriteFileBytes(program.file("ventorel.ini"), "[serveur]\nadresse=http://127.0.0.1:9\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        // Each case gets a new history, journal and memory. Otherwise a silence told in one case
        // would be remembered, and its end journaled, in the next.
        std::filesystem::remove(program.file("history.dat"));
        const test::CapturedStream said;
        const test::TempFolder memory;
        const auto relay =
            relayAt(program.path(), twentyMinutes, JournalPlace{said.stream(), QString::fromStdString(memory.path())});
        QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
        for (int tick = 0; tick < 5; ++tick) {
            // The first tick needs a record in every case, or there would be nothing to post.
            // After that, a stopped station's history stays as it is.
            if (tick == 0 || c.writes)
                WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(now.addSecs(c.clockAhead))}, true);
            postEndingAs(*relay, {Ending::Accepted, 200});
            // The relay isn't started, so no timer ticks it: a running period goes by through the
            // clock alone, five ticks 20 minutes apart.
            now = now.addSecs(1200);
        }
        EXPECT_EQ(lastStatus(statuses).silentSince.isValid(), !c.writes);
        const std::vector<std::string> lines = WithoutStamps(said.text());
        ASSERT_EQ(lines.size(), c.lines.size()) << said.text();
        for (std::size_t line = 0; line < lines.size(); ++line)
            EXPECT_TRUE(lines[line].starts_with(c.lines[line])) << lines[line];
    }
}

TEST_F(RelayTest, ARecordInAnHourTheClocksChangedIsTheReadingsTimeAndSaysNoSilence)
{
    const test::ScopedVariable paris("TZ", "Europe/Paris");
    const UploadSchedule twentyMinutes{20ms, 20min, 1s};
    // Each call makes a new relay with the clock set to the tick's instant, on the journal and
    // memory that the whole test shares. Anything wrongly told for one reading would therefore
    // still be there at the final check.
    const auto readingAt = [&](const char* shown, const char* tick) {
        now = QDateTime::fromString(QString::fromLatin1(tick), Qt::ISODate);
        // In UTC, which has the day and time shown whatever the clocks did.
        const QDateTime wall = QDateTime::fromString(QString::fromLatin1(shown) + u'Z', Qt::ISODate);
        WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(wall)});
        const auto relay = make("http://127.0.0.1:9", twentyMinutes);
        QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
        postEndingAs(*relay, {Ending::Accepted, 200});
        return lastStatus(statuses);
    };
    // 02:30 did not exist in Paris that night. Read as winter time it is 01:30 UTC, five minutes
    // before the tick, so it is an ordinary fresh record.
    const ReadingStatus skipped = readingAt("2026-03-29T02:30:00", "2026-03-29T01:35:00Z");
    EXPECT_EQ(skipped.recordedAt, QDateTime::fromString(u"2026-03-29T01:30:00Z"_qs, Qt::ISODate))
        << "a time the clocks skipped taken for no record";
    EXPECT_FALSE(skipped.silentSince.isValid());
    // 02:30 came at 00:30 and again at 01:30 UTC. The wrong choice would show either way: at the
    // first tick the later instant is 55 minutes ahead, so the clock would be told ahead; at the
    // second the earlier one is 65 minutes old, over the 40 of two periods, so the station would
    // be told silent.
    for (const char* tick : {"2026-10-25T00:35:00Z", "2026-10-25T01:35:00Z"}) {
        SCOPED_TRACE(tick);
        EXPECT_FALSE(readingAt("2026-10-25T02:30:00", tick).silentSince.isValid()) << "the hour that came twice";
    }
    EXPECT_EQ(journal.text(), "") << "told silent, or its clock ahead";
}

TEST_F(RelayTest, AStationWhoseClockIsAheadIsToldOnceAndItsReadingsSayWhenTheyWent)
{
    const QDateTime ahead = now.addSecs(2 * 3600);
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(ahead)});
    const auto relay = make("http://127.0.0.1:9");  // an hour's running period
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    // The same record is posted twice, so the line about the clock has a second occasion to be
    // written and must not be.
    for (int reading = 0; reading < 2; ++reading)
        postEndingAs(*relay, {Ending::Accepted, 200});
    EXPECT_TRUE(StatusLineText(lastStatus(statuses), now).contains(u"(envoi "_qs))
        << "a reading dated after its post said as if it went when it was taken";
    const std::vector<std::string> lines = journalLines();
    ASSERT_EQ(lines.size(), 1u) << journal.text();
    EXPECT_TRUE(lines[0].starts_with("l'horloge de la station avance : son dernier relev\xC3\xA9 est dat\xC3\xA9 du "))
        << lines[0];
}

TEST_F(RelayTest, AnOutageThatARestartInterruptsEndsInTheNextRelaysJournal)
{
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(now.addSecs(-60))});
    // The relay is destroyed at the end of this statement, in the middle of the outage. The next
    // one can end the outage only from what was kept in the state folder.
    postEndingAs(*make("http://127.0.0.1:9"), {Ending::ServerUnreachable});
    // A newer record, so the earlier one, posted in vain, never arrives and counts as lost. Were
    // the same record posted again and received, no count would be given.
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(now)}, true);
    postEndingAs(*make("http://127.0.0.1:9"), {Ending::Accepted, 200});
    EXPECT_EQ(journalLines(), std::vector<std::string>({"relev\xC3\xA9s interrompus : serveur injoignable",
                                                        "relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 0 s (1 "
                                                        "relev\xC3\xA9 non re\xC3\xA7u)"}));
}

TEST_F(RelayTest, AnOutageEndsInTheJournalOfItsStationsFolderMovedInBetween)
{
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(now.addSecs(-60))});
    postEndingAs(*make("http://127.0.0.1:9"), {Ending::ServerUnreachable});
    const std::string moved = program.path() + "-moved";
    std::filesystem::rename(program.path(), moved);
    WriteHistoryFile(moved + "/history.dat", {test::ExampleRecordAt(now)}, true);
    // relayAt and not make, which would write the settings in the folder's old place. Only the
    // path differs from the first relay's station: the memory must be matched to the station in
    // some way that a rename leaves intact.
    postEndingAs(*relayAt(moved), {Ending::Accepted, 200});
    std::filesystem::rename(moved, program.path());
    EXPECT_EQ(journalLines(), std::vector<std::string>({"relev\xC3\xA9s interrompus : serveur injoignable",
                                                        "relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 0 s (1 "
                                                        "relev\xC3\xA9 non re\xC3\xA7u)"}))
        << "the moved folder taken for another station";
}

TEST_F(RelayTest, AfterARestartDuringAnOutageTheStatusStillNamesTheLastReadingReceived)
{
    // Ten minutes old, well within the two hours after which this schedule calls a station silent,
    // so the test is about the last reading received alone.
    const QDateTime recorded = now.addSecs(-600);
    WriteHistoryFile(program.file("history.dat"), {test::ExampleRecordAt(recorded)});
    {
        const auto relay = make("http://127.0.0.1:9");
        postEndingAs(*relay, {Ending::Accepted, 200});
        // The outage begins before the restart, so the new relay has received nothing itself when
        // it fails in turn. The reading it names can come only from the memory.
        postEndingAs(*relay, {Ending::ServerUnreachable});
    }
    const auto relay = make("http://127.0.0.1:9");
    QSignalSpy statuses(relay.get(), &Relay::readingStatusChanged);
    postEndingAs(*relay, {Ending::ServerUnreachable});
    EXPECT_EQ(lastStatus(statuses).lastReceived, RecordedAt(test::ExampleRecordAt(recorded).timeStamp, now))
        << "the restart forgot the last reading received";
}

TEST(StatusLine, SaysAWaitByItsLength)
{
    // 1400 ms shows that a wait is rounded to the second before its wording is chosen: it gets the
    // singular, like one second exactly. From minutes on, the unit is shortened to "min".
    const std::pair<std::chrono::milliseconds, const char*> cases[] = {
        {1s, "dans une seconde"}, {1400ms, "dans une seconde"}, {5s, "dans 5 secondes"}, {20min, "dans 20 min"}};
    for (const auto& [wait, words] : cases)
        EXPECT_EQ(WithinWording(wait).toStdString(), words);
}

TEST(StatusLine, SaysWhatBecameOfTheReadingAndWhenTheNextGoes)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(14, 41));
    const QDateTime at1420(now.date(), QTime(14, 20)), at1440(now.date(), QTime(14, 40)),
        at1500(now.date(), QTime(15, 0));
    // Times on other days than the current one, before and after it: those are written with day
    // and month, and one of another year with its year too.
    const QDateTime yesterday(QDate(2026, 12, 15), QTime(14, 20)), tomorrow(QDate(2026, 12, 17), QTime(0, 10));
    const QDateTime old(QDate(2004, 5, 17), QTime(14, 5, 59));
    struct Case {
        ReadingStatus status;
        QString text;
    };
    // Keeps the times the same for each way a post can end, so that in these cases only the cause
    // differs in the text.
    const auto notReceived = [&](const PostOutcome& outcome) {
        return ReadingStatus{Fate::NotReceived, at1440, CauseOf(outcome), at1420, at1500};
    };
    const QString tail = u" Dernier relev\u00E9 re\u00E7u : 14h20. Prochain envoi \u00E0 15h00."_qs;
    const QString lost = u"Relev\u00E9 de 14h40 non re\u00E7u : "_qs;
    // The fields come in the order fate, time of the post, detail, last reading received, next
    // tick, time of the record, silent since. An empty one drops or changes its sentence: no
    // detail, no parentheses; no next tick, "Prochain essai dans une seconde"; none received yet,
    // "Aucun relevé reçu depuis le démarrage". A reading received doesn't add which was the last.
    const Case cases[] = {
        {{Fate::Received, at1420, "200", at1420, at1440},
         u"Relev\u00E9 de 14h20 re\u00E7u par le serveur (200). Prochain envoi \u00E0 14h40."_qs},
        {notReceived({Ending::RefusedByServer, 500}), lost + u"le serveur a r\u00E9pondu 500."_qs + tail},
        {notReceived({Ending::ServerUnreachable}), lost + u"serveur injoignable."_qs + tail},
        {notReceived({Ending::UnknownServer}), lost + u"adresse du serveur inconnue."_qs + tail},
        {notReceived({Ending::CertificateRefused}), lost + u"certificat du serveur refus\u00E9."_qs + tail},
        {notReceived({Ending::NoAnswer}), lost + u"pas de r\u00E9ponse du serveur."_qs + tail},
        {notReceived({Ending::ChannelFailed, 0, {}, u"le canal s'est arr\u00EAt\u00E9"_qs}),
         lost + u"le canal s'est arr\u00EAt\u00E9."_qs + tail},
        {notReceived({Ending::Redirected, 0, QUrl("https://meteo.example.org/import/index.php")}),
         lost +
             u"le serveur a redirig\u00E9 vers https://meteo.example.org/import/index.php (corrigez adresse dans "_qs
             u"ventorel.ini)."_qs +
             tail},
        {{Fate::NotSent, at1440, "Fichier introuvable", {}, {}},
         u"Relev\u00E9 de 14h40 non envoy\u00E9 : Fichier introuvable. Aucun relev\u00E9 re\u00E7u depuis le "
         u"d\u00E9marrage. Prochain essai dans une seconde."_qs},
        {{Fate::NotSent, at1440, "aucune adresse de serveur dans ventorel.ini", yesterday, tomorrow},
         u"Relev\u00E9 de 14h40 non envoy\u00E9 : aucune adresse de serveur dans ventorel.ini. Dernier relev\u00E9 "
         u"re\u00E7u : le 15/12 \u00E0 14h20. Prochain envoi le 17/12 \u00E0 00h10."_qs},
        {{Fate::NotSent, at1440, CauseOf(NoRequest{NoRequest::Reason::CertificateUnreadable, {}}, {}), at1420, at1500},
         u"Relev\u00E9 de 14h40 non envoy\u00E9 : certificat= de ventorel.ini illisible (64 chiffres "_qs
         u"hexad\u00E9cimaux attendus)."_qs +
             tail},
        {{Fate::Received, yesterday, {}, yesterday, at1440},
         u"Relev\u00E9 du 15/12 \u00E0 14h20 re\u00E7u par le serveur. Prochain envoi \u00E0 14h40."_qs},
        {{Fate::ChannelFailed, now, u"le moteur du navigateur s'est arr\u00EAt\u00E9"_qs, at1420, at1500},
         u"Le moteur du navigateur s'est arr\u00EAt\u00E9 \u00E0 14h41."_qs + tail},
        // Named by the time the station gave it; by when it went too, once that is over a minute later.
        {{Fate::Received, at1440, "200", at1420, at1500, at1440.addSecs(-60)},
         u"Relev\u00E9 de 14h39 re\u00E7u par le serveur (200). Prochain envoi \u00E0 15h00."_qs},
        {{Fate::Received, at1440, "200", at1420, at1500, at1420},
         u"Relev\u00E9 de 14h20 (envoi \u00E0 14h40) re\u00E7u par le serveur (200). Prochain envoi \u00E0 15h00."_qs},
        {{Fate::NotReceived, at1440, "serveur injoignable", at1420, at1500, yesterday},
         u"Relev\u00E9 du 15/12 \u00E0 14h20 (envoi \u00E0 14h40) non re\u00E7u : serveur injoignable."_qs + tail},
        // A station whose clock is ahead: its reading is said posted before it was taken.
        {{Fate::Received, at1420, "200", at1420, at1440, at1440},
         u"Relev\u00E9 de 14h40 (envoi \u00E0 14h20) re\u00E7u par le serveur (200). Prochain envoi \u00E0 14h40."_qs},
        {{Fate::Received, yesterday.addSecs(600), "200", yesterday, at1440, yesterday},
         u"Relev\u00E9 du 15/12 \u00E0 14h20 (envoi le 15/12 \u00E0 14h30) re\u00E7u par le serveur (200). "
         u"Prochain envoi \u00E0 14h40."_qs},
        // A station that stopped writing, and a reading of another year.
        {{Fate::Received, at1440, "200", at1420, at1500, at1420, at1420},
         u"Relev\u00E9 de 14h20 (envoi \u00E0 14h40) re\u00E7u par le serveur (200). La station n'a rien "
         u"\u00E9crit depuis 14h20. Prochain envoi \u00E0 15h00."_qs},
        {{Fate::NotSent, at1440, "aucune adresse de serveur dans ventorel.ini", {}, at1500, old, old},
         u"Relev\u00E9 du 17/05/2004 \u00E0 14h05 (envoi \u00E0 14h40) non envoy\u00E9 : aucune adresse de serveur "
         u"dans ventorel.ini. La station n'a rien \u00E9crit depuis le 17/05/2004 \u00E0 14h05. Aucun relev\u00E9 "
         u"re\u00E7u depuis le d\u00E9marrage. Prochain envoi \u00E0 15h00."_qs},
    };
    // The current time is passed in, so the choice between an hour alone and a full date doesn't
    // depend on the day the tests run.
    for (const Case& c : cases)
        EXPECT_EQ(StatusLineText(c.status, now), c.text);
}

// The journal's lines once `statuses` were recorded, in Paris, whoever runs
// the tests, by a journal that keeps what it remembers at `memoryPath`.
std::vector<std::string> JournalOf(const std::vector<ReadingStatus>& statuses, const std::string& memoryPath = {})
{
    const test::CapturedStream out;
    {
        // In this inner block so that the journal goes first, then the variable, before the text
        // is read: the journal writes its lines entirely in Paris time, and the zone is no longer
        // forced when the caller goes on.
        const test::ScopedVariable paris("TZ", "Europe/Paris");
        ReadingJournal journal(out.stream(), memoryPath);
        for (const ReadingStatus& status : statuses)
            journal.record(status);
    }
    std::vector<std::string> lines;
    std::istringstream said(out.text());
    // getline takes the newline off each line and it is put back, so the expected lines are
    // written out whole.
    for (std::string line; std::getline(said, line);)
        lines.push_back(line + '\n');
    return lines;
}

// Paris's local time: what the journal's stamps must say.
QDateTime InParis(QDate date, QTime time) { return QDateTime(date, time, QTimeZone("Europe/Paris")); }

TEST(ReadingJournal, WritesOneLineWhenReadingsStopAndOneWhenTheyReturn)
{
    const QDateTime start = InParis(QDate(2026, 12, 16), QTime(14, 0));
    const QDateTime starting;  // no next tick: the starting period's tries a second apart
    const auto at = [&](int seconds) { return start.addSecs(seconds); };
    const auto status = [](Fate fate, const QDateTime& time, const char* detail, const QDateTime& next) {
        return ReadingStatus{fate, time, detail, {}, next};
    };
    // The first outage runs from second 1 to second 41, hence 40 s; its tries a second apart count
    // as one reading lost. The second runs from 2441 to 6041, hence 1 h 00, with a reading lost at
    // each of three ticks. A cause that changes midway, from "serveur injoignable" to "Fichier
    // introuvable", starts no new line.
    const std::vector<std::string> lines = JournalOf({
        status(Fate::NotSent, at(1), "Fichier introuvable", starting),
        status(Fate::NotSent, at(2), "Fichier introuvable", starting),
        status(Fate::ChannelFailed, at(3), "", starting),
        status(Fate::NotSent, at(40), "Fichier introuvable", starting),
        status(Fate::Received, at(41), "200", at(1241)),
        status(Fate::ChannelFailed, at(600), "", at(1241)),  // between posts: nothing lost
        status(Fate::Received, at(1241), "200", at(2441)),
        status(Fate::NotReceived, at(2441), "serveur injoignable", at(3641)),
        status(Fate::NotReceived, at(3641), "serveur injoignable", at(4841)),
        status(Fate::NotSent, at(4841), "Fichier introuvable", at(6041)),
        status(Fate::Received, at(6041), "200", at(7241)),
    });
    // Stamped with the reading's time in Paris, not with when it was written, nor in UTC.
    const std::vector<std::string> expected = {
        "2026-12-16 14:00 relev\xC3\xA9s interrompus : Fichier introuvable\n",
        "2026-12-16 14:00 relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 40 s (1 relev\xC3\xA9 non re\xC3\xA7u)\n",
        "2026-12-16 14:40 relev\xC3\xA9s interrompus : serveur injoignable\n",
        "2026-12-16 15:40 relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 1 h 00 (3 relev\xC3\xA9s non re\xC3\xA7us)\n",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReadingJournal, SaysHowLongReadingsWereLost)
{
    const QDateTime lost = InParis(QDate(2026, 12, 16), QTime(23, 50));
    // Rounded to the nearest second first, so 59.5 s is already 1 min and 2 399.9 s is 40 min. The
    // larger units then drop the rest: 1 h 2 min 59 s gives "1 h 02", and beyond a day the minutes
    // go. An end before its beginning counts as 0 s.
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 s"},
        {59'000, "59 s"},
        {59'400, "59 s"},
        {59'500, "1 min"},
        {2'999, "3 s"},
        {60'000, "1 min"},
        {(12 * 60 + 30) * 1000, "12 min"},
        {2'399'900, "40 min"},  // ticks 40 minutes apart, by the timer's reckoning
        {(3600 + 2 * 60 + 59) * 1000, "1 h 02"},
        {(23 * 3600 + 59 * 60) * 1000, "23 h 59"},
        {(2 * 86400 + 3 * 3600 + 10 * 60) * 1000LL, "2 j 3 h"},
        {-3'600'000, "0 s"},  // the clock set back
    };
    for (const auto& [msecs, duration] : cases) {
        const QDateTime back = lost.addMSecs(msecs);
        const std::vector<std::string> lines = JournalOf({
            ReadingStatus{Fate::NotReceived, lost, "serveur injoignable", {}, lost.addSecs(1200)},
            ReadingStatus{Fate::Received, back, "200", {}, back.addSecs(1200)},
        });
        ASSERT_EQ(lines.size(), 2u);
        // The stamp and the space after it, as in "2026-12-16 23:50 ", take 17 characters. No
        // record time is given, so no "(envoi du ...)" comes between them and the text.
        EXPECT_EQ(lines[1].substr(17), std::string("relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s ") + duration +
                                           " (1 relev\xC3\xA9 non re\xC3\xA7u)\n");
    }
}

TEST(ReadingJournal, StampsEachLineWithTheReadingsOwnTimeAndWhenItWentIfLater)
{
    const QDateTime posted = InParis(QDate(2026, 12, 16), QTime(1, 25));
    const QDateTime recorded = InParis(QDate(2026, 12, 16), QTime(1, 0)), next = posted.addSecs(1200);
    // The second reading was taken 30 seconds before its post, too little to name the post as
    // well. The length goes by the posts, from 01:25 to 01:45, hence 20 min; by the records it
    // would be over 44.
    const std::vector<std::string> lines = JournalOf({
        ReadingStatus{Fate::NotReceived, posted, "serveur injoignable", {}, next, recorded},
        ReadingStatus{Fate::Received, next, "200", {}, next.addSecs(1200), next.addSecs(-30)},
    });
    const std::vector<std::string> expected = {
        "2026-12-16 01:00 (envoi du 2026-12-16 01:25) relev\xC3\xA9s interrompus : serveur injoignable\n",
        "2026-12-16 01:44 relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 20 min (1 relev\xC3\xA9 non re\xC3\xA7u)\n",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReadingJournal, SaysOnceWhenTheStationStopsWritingAndOnceWhenItWritesAgain)
{
    const QDateTime last = InParis(QDate(2026, 12, 16), QTime(1, 0));
    const auto tick = [&](int minutes) { return last.addSecs(60 * minutes); };
    // silentSince is the last record before the silence, and empty when the station writes.
    // wroteAgainAt is the first record after it, which can be older than the one posted.
    const auto received = [](const QDateTime& time, const QDateTime& recorded, const QDateTime& silentSince,
                             const QDateTime& wroteAgainAt = {}) {
        return ReadingStatus{Fate::Received,     time,     "200",       recorded,
                             time.addSecs(1200), recorded, silentSince, wroteAgainAt};
    };
    // The silence goes from 01:00 to the first new record at 02:30, hence 1 h 30, though the
    // reading posted is from 02:35. The failed tick at 02:21 read nothing but still carries the
    // silence, so it must not end it. The outage is measured apart, from 02:21 to the post at
    // 02:41.
    const std::vector<std::string> lines = JournalOf({
        received(tick(1), last, {}), received(tick(21), last, {}),
        received(tick(41), last, last),  // two periods and more without a record
        received(tick(61), last, last),
        ReadingStatus{Fate::NotSent, tick(81), "Fichier introuvable", last, tick(101), {}, last},  // nothing read
        received(tick(101), tick(95), {}, tick(90)),  // its first record since, and a newer one
    });
    const std::vector<std::string> expected = {
        "2026-12-16 01:41 la station n'\xC3\xA9"
        "crit plus depuis le relev\xC3\xA9 du 2026-12-16 01:00\n",
        "2026-12-16 02:21 relev\xC3\xA9s interrompus : Fichier introuvable\n",
        "2026-12-16 02:35 la station \xC3\xA9"
        "crit de nouveau, apr\xC3\xA8s 1 h 30 sans relev\xC3\xA9\n",
        "2026-12-16 02:35 (envoi du 2026-12-16 02:41) relev\xC3\xA9s r\xC3\xA9tablis apr\xC3\xA8s 20 min "
        "(1 relev\xC3\xA9 non re\xC3\xA7u)\n",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReadingJournal, AnOutageOrASilentStationAcrossARestartEndsWithItsTrueLength)
{
    const test::TempFolder state;
    const std::string memory = state.file("station.journal");
    // The station's one record is from 12:40, two hours before the first failure, so each status
    // below posts the same record again.
    const QDateTime lost = InParis(QDate(2026, 12, 16), QTime(14, 40)), recorded = lost.addSecs(-7200);
    const auto status = [&](Fate fate, int minutes, const QDateTime& silentSince) {
        const QDateTime time = lost.addSecs(60 * minutes);
        return ReadingStatus{
            fate,     time,       fate == Fate::Received ? "200" : "serveur injoignable", {}, time.addSecs(1200),
            recorded, silentSince};
    };
    // Each JournalOf makes a journal and destroys it, so two calls with one memory path are a
    // restart. The two lines here say that the station is silent and that readings stopped.
    const std::vector<std::string> before =
        JournalOf({status(Fate::NotReceived, 0, recorded), status(Fate::NotReceived, 20, recorded)}, memory);
    ASSERT_EQ(before.size(), 2u);
    // The failure at 40 minutes adds nothing, the outage being known already. The reading at 80
    // minutes ends it with 1 h 20, counted from the first journal's 14:40. No count follows, as
    // the record that failed is the one that arrived, and the station is still silent, so nothing
    // is said of its return.
    const std::vector<std::string> after =
        JournalOf({status(Fate::NotReceived, 40, recorded), status(Fate::Received, 80, recorded)}, memory);
    EXPECT_EQ(after, std::vector<std::string>({"2026-12-16 12:40 (envoi du 2026-12-16 16:00) relev\xC3\xA9s "
                                               "r\xC3\xA9tablis apr\xC3\xA8s 1 h 20\n"}))
        << "the outage and the silent station were said again, or not ended, or the silent station's one reading "
           "posted again counted lost though it arrived";
}

TEST(ReadingJournal, CountsAsLostOnlyTheReadingsThatNeverArrived)
{
    const QDateTime six = InParis(QDate(2026, 12, 16), QTime(6, 0));
    const auto at = [&](int minutes) { return six.addSecs(60 * minutes); };
    // Marks a tick that read no record. It must be tested before it gets to at(), where
    // multiplying it by 60 would overflow.
    constexpr int NoneRead = INT_MIN;
    // Posted at `posted` minutes past six, taken at `recorded`.
    struct Post {
        Fate fate;
        int posted, recorded;
        bool startingPeriod = false;
    };
    // A starting period is shown by an empty next tick, the other posts by one 20 minutes later.
    // The time of the record is left empty for NoneRead.
    const auto statusOf = [&](const Post& post) {
        return ReadingStatus{post.fate,
                             at(post.posted),
                             post.fate == Fate::Received ? "200" : "serveur injoignable",
                             {},
                             post.startingPeriod ? QDateTime() : at(post.posted + 20),
                             post.recorded == NoneRead ? QDateTime() : at(post.recorded)};
    };
    // What counts is the records, not the tries: posts at 0 and 1 of the record from -3 lose one
    // reading when the next to arrive is from 18. With records 0 and 20 failed and then 20
    // received, only 0 is lost. A tick that read no record counts as one reading lost each time.
    const std::pair<std::vector<Post>, const char*> cases[] = {
        // The first setup's tries, before the address was written.
        {{{Fate::NotSent, 0, -3, true}, {Fate::NotSent, 1, -3, true}, {Fate::Received, 2, -3}}, ""},
        {{{Fate::NotSent, 0, -3, true}, {Fate::NotReceived, 1, -3}, {Fate::Received, 21, 18}}, " (1 relev\xC3\xA9 "},
        // A silent station's one reading.
        {{{Fate::NotReceived, 0, -30}, {Fate::NotReceived, 20, -30}, {Fate::Received, 40, -30}}, ""},
        {{{Fate::NotReceived, 0, 0}, {Fate::NotReceived, 20, 20}, {Fate::Received, 40, 40}}, " (2 relev\xC3\xA9s "},
        {{{Fate::NotReceived, 0, 0}, {Fate::NotReceived, 20, 20}, {Fate::Received, 40, 20}}, " (1 relev\xC3\xA9 "},
        {{{Fate::NotSent, 0, NoneRead}, {Fate::NotSent, 20, NoneRead}, {Fate::Received, 40, 40}},
         " (2 relev\xC3\xA9s "},
    };
    for (const auto& [posts, count] : cases) {
        std::vector<ReadingStatus> statuses;
        for (const Post& post : posts)
            statuses.push_back(statusOf(post));
        const std::vector<std::string> lines = JournalOf(statuses);
        ASSERT_EQ(lines.size(), 2u);
        // Starts at the verb because the stamp may hold an "(envoi du ...)" of its own, as for the
        // silent station's record posted 70 minutes after it was taken. Its parenthesis would
        // otherwise pass for a count.
        const std::string back = lines[1].substr(lines[1].find("r\xC3\xA9tablis"));
        // The first parenthesis must be the expected count itself, or there must be none. The
        // space that ends each expected count tells the singular from the plural.
        EXPECT_EQ(back.find(" ("), *count ? back.find(count) : std::string::npos) << back;
    }
}

TEST(JournalMemory, KeepsEveryFieldAsOneInstantWhateverTheTimeZone)
{
    const test::TempFolder state;
    // Each time differs from the others, so a field written or read in another's place breaks the
    // equality.
    const JournalMemory kept{InParis(QDate(2026, 12, 16), QTime(14, 40)),
                             3,
                             true,
                             InParis(QDate(2026, 12, 16), QTime(12, 0)),
                             InParis(QDate(2026, 12, 16), QTime(14, 20)),
                             InParis(QDate(2026, 12, 16), QTime(14, 30))};
    KeepJournalMemory(state.file("station.journal"), kept);
    EXPECT_EQ(RecallJournalMemory(state.file("station.journal")), kept);
    // Looked for in the file itself, since two QDateTime values are equal when they are the same
    // instant in whatever zone. 14:40 in Paris in December is 13:40 UTC.
    EXPECT_NE(test::ReadFileBytes(state.file("station.journal")).find("interrompus=2026-12-16T13:40:00.000Z\n"),
              std::string::npos)
        << "a time the local zone would read otherwise after a change of zone or of daylight saving";
}

TEST(ReadingJournal, ADamagedOrUnwritableMemoryCostsOnlyThePairing)
{
    const test::TempFolder state;
    const QDateTime lost = InParis(QDate(2026, 12, 16), QTime(14, 40)), back = lost.addSecs(1200);
    const ReadingStatus received{Fate::Received, back, "200", {}, back.addSecs(1200)};
    // Each must be recalled as an empty memory, even where part of it can be read: a good start of
    // outage beside a count of -4 is dropped along with it, and a count with no start means
    // nothing.
    const char* const damaged[] = {"",
                                   "\xFF\xFE\x00garbage",
                                   "interrompus=hier\nnon_recus=2\n",
                                   "interrompus=2026-12-16T13:40:00.000Z\nnon_recus=-4\n",
                                   "non_recus=3\n",
                                   "non_recus_au_demarrage=1\n"};
    // An outage journaled over a damaged memory is the one a new memory gives.
    const std::vector<ReadingStatus> outage = {ReadingStatus{Fate::NotReceived, lost, "serveur injoignable", {}, back},
                                               received};
    const std::vector<std::string> fromNothing = JournalOf(outage, state.file("new"));
    ASSERT_EQ(fromNothing.size(), 2u);
    // The outage just ended in this same memory, so another reading received finds nothing left to
    // end and writes no line.
    EXPECT_EQ(JournalOf({received}, state.file("new")), std::vector<std::string>{});
    for (const char* memory : damaged) {
        SCOPED_TRACE(memory);
        // Written again before each use: the journal replaces it.
        const auto damagedMemory = [&] {
            test::WriteFileBytes(state.file("damaged"), memory);
            return state.file("damaged");
        };
        EXPECT_EQ(RecallJournalMemory(damagedMemory()), JournalMemory{});
        // With the memory dropped, a reading received has no outage to end: a return must not be
        // journaled when no stop is known.
        EXPECT_EQ(JournalOf({received}, damagedMemory()), std::vector<std::string>{});
        EXPECT_EQ(JournalOf(outage, damagedMemory()), fromNothing);
    }

    // An ordinary file where the path needs a folder: the memory can't be created under it,
    // whoever runs the tests.
    test::WriteFileBytes(state.file("a-file"), "");
    // Three lines for three statuses: the stop, the failure to keep the memory, then the return.
    // The second failed reading adds no second complaint, and the return is still paired, from
    // what the journal holds while it runs.
    const std::vector<std::string> lines =
        JournalOf({ReadingStatus{Fate::NotReceived, lost, "serveur injoignable", {}, back},
                   ReadingStatus{Fate::NotReceived, back, "serveur injoignable", {}, back.addSecs(1200)}, received},
                  state.file("a-file/station.journal"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("impossible de garder " + state.file("a-file/station.journal")), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("r\xC3\xA9tablis"), std::string::npos) << "the journal goes on without its memory";
}

TEST(StandardError, APriorityOnlyWhereTheJournalReadsTheStream)
{
    std::FILE* const out = std::tmpfile();
    std::FILE* const other = std::tmpfile();
    ASSERT_TRUE(out && other);
    // Each case gives the identity of the file the journal is said to read. It is compared with
    // that of the stream written to, so a journal on another stream must not bring the "<4>"
    // prefix, which would then show as plain text.
    const struct {
        const char* what;
        std::string journalStream;  // empty: not set
        std::string line;
    } cases[] = {
        {"no journal", "", "relev\xC3\xA9s interrompus\n"},
        {"the journal reads another stream", OpenFileIdentity(fileno(other)), "relev\xC3\xA9s interrompus\n"},
        {"the journal reads this one", OpenFileIdentity(fileno(out)), "<4>relev\xC3\xA9s interrompus\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both steps are needed to begin a case on an empty file: cutting the file doesn't move
        // the position, so without the rewind the next line would land after a gap of zero bytes.
        std::rewind(out);
        ASSERT_EQ(::ftruncate(fileno(out), 0), 0);
        WriteLine(LinesOn(out, QByteArray::fromStdString(c.journalStream)), LinePriority::Warning,
                  u"relev\u00E9s interrompus"_qs);
        // C requires a repositioning between writing to a stream and reading from it; this one
        // also goes back to the start of the line.
        std::rewind(out);
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
        EXPECT_EQ(line, c.line);
    }
    std::fclose(out);
    std::fclose(other);
}

}  // namespace
}  // namespace ventorel
