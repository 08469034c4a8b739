/*
 * Drives one station's relaying from a timer. A tick rereads the settings and the history, plans a
 * request for the newest reading and asks for its post by signal, under a new id; the post's end
 * comes back with that id and becomes a status. A tick that fails or has nothing to send becomes a
 * status at once. Each status goes to the journal, then with the journal's lines to the remote
 * watch, and last to whoever shows it. The timer keeps the short starting period until a tick
 * first posts.
 */
#include "relay/relay.h"

#include "base/file.h"
#include "base/windows1252.h"
#include "relay/standard_error.h"
#include "station/record_time.h"
#include "upload/csv_export.h"
#include "upload/direct_send.h"
#include "upload/latest_reading_upload.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <utility>

namespace ventorel {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The time of the first record after `since`, among the newest ones: a
// station that writes again appends them after its last.
QDateTime FirstRecordAfter(const ObservationTable& table, const QDateTime& since, const QDateTime& seenAt)
{
    QDateTime first;
    // Goes from the newest row back and stops at the first that is not later than `since` or has
    // no time. With `since` at 01:00 and rows at 01:00, 03:00 and 03:20, it passes 03:20, keeps
    // 03:00 and stops. The result is invalid when the newest row is not later.
    for (int row = table.rowCount() - 1; row >= 0; --row) {
        const auto loaded = table.loadedRow(row);
        const QDateTime recordedAt = loaded ? RecordedAt(loaded->record.timeStamp, seenAt) : QDateTime();
        if (!(recordedAt > since))
            break;
        first = recordedAt;
    }
    return first;
}

QString Listed(const std::vector<std::string>& words)
{
    QStringList list;
    for (const std::string& word : words)
        list << QString::fromStdString(word);
    return list.join(u", "_qs);
}

}  // namespace

// The journal's file is named after the settings path, so `settings_` must stay declared before
// `journal_`.
Relay::Relay(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal, QObject* parent)
    : QObject(parent),
      schedule_(schedule),
      stationFolder_(std::move(stationFolder)),
      settings_(ReadStationSettings(stationFolder_.path())),
      separators_(SeparatorsOf(QLocale::system())),
      uploadTimer_(new QTimer(this)),
      journalStream_(journal.stream),
      journal_(journal, QFile::decodeName(settings_.settingsPath.c_str())),
      remoteWatch_(schedule, journal.stream),
      writingWatch_(schedule.runningPeriod)
{
    uploadTimer_->setInterval(schedule_.startingPeriod);
    connect(uploadTimer_, &QTimer::timeout, this, &Relay::tick);
    // An outage or a silence that a restart interrupted goes on from where it was.
    lastReceived_ = journal_.receivedBeforeOutage();
    // Restored so that the first tick after a restart can still notice that the station writes
    // again.
    silentSince_ = journal_.silentSince();
    remoteWatch_.useSettings(settings_);
    connect(&remoteWatch_, &RemoteWatch::troublesChanged, this, [this] {
        if (lastStatus_)
            showStatus(*lastStatus_);
    });
}

void Relay::start()
{
    remoteWatch_.relayStarted();
    uploadTimer_->start();
}

QDateTime Relay::nextTick() const
{
    if (!runningPeriod_)
        return {};
    // An inactive timer reports -1 as its remaining time, so the full interval is used instead. At
    // 14:20 with 1,200,000 ms left, the next tick is 14:40.
    const int remaining = uploadTimer_->isActive() ? uploadTimer_->remainingTime() : uploadTimer_->interval();
    return schedule_.clock().addMSecs(remaining);
}

void Relay::readSettings(const std::string& folder)
{
    StationSettings read = ReadStationSettings(folder);
    if (read == settings_)
        return;
    // The move and the changed keys are worked out here, while `settings_` still holds the old
    // values. The new ones are in place before any signal goes out, so slots read them.
    const bool moved = read.settingsPath != settings_.settingsPath;
    const std::vector<std::string> changed = ChangedKeys(settings_, read);
    settings_ = std::move(read);
    remoteWatch_.useSettings(settings_);
    if (!changed.empty())
        Say(journalStream_, LinePriority::Notice,
            QStringLiteral("r\u00E9glages modifi\u00E9s dans %1 : %2.")
                .arg(QFile::decodeName(settings_.settingsPath.c_str()), Listed(changed)));
    if (moved)
        emit stationMoved(QFile::decodeName(folder.c_str()));
    emit settingsRead();
}

// Runs `work` and turns a standard exception into the `failed` signal and false, on which tick()
// and sendImportRequest() stop. A failed tick also counts as a reading not sent, with no station
// time; a failed save or import request concerns no reading and leaves the status alone.
bool Relay::attempt(Operation operation, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        emit failed(operation, error.what());
        if (operation == Operation::Tick)
            report(ReadingStatus::Fate::NotSent, {schedule_.clock()}, FromWindows1252(error.what()));
        return false;
    }
}

void Relay::tick()
{
    // Taken once, so that the reading's status and the judgement of the station's silence rest on
    // the same moment.
    const QDateTime time = schedule_.clock();
    // The file may have been written, edited or mended since, or its folder moved.
    readSettings(stationFolder_.path());
    PlannedRequest planned;
    const bool loaded = attempt(Operation::Tick, [&] {
        observations_.reload(settings_.historyPath, separators_);
        planned = LatestReadingRequest(observations_.table(), settings_);
    });
    if (!loaded)
        return;
    // Comes before the check for a missing request: a station's silence is followed even while
    // there is nowhere to send its readings.
    const Reading reading = noteNewestReading(time);
    if (const auto* none = std::get_if<NoRequest>(&planned)) {
        emit nothingSent(*none);
        report(ReadingStatus::Fate::NotSent, reading, CauseOf(*none, settings_));
        return;
    }
    // The running period counts from the first tick that posts.
    SetIntervalKeepingPeriod(*uploadTimer_, schedule_.runningPeriod);
    // From here on nextTick() gives a valid time, which is how the journal tells the running
    // period from the starting one.
    runningPeriod_ = true;
    emit tickSucceeded();
    // Entered before the signal, because a slot may end the post within the emit and postEnded()
    // must find it.
    readingsUnderWay_.emplace(++lastPost_, reading);
    emit postRequested(lastPost_, std::get<ServerRequest>(planned));
}

// Saves the table as last loaded; the history is not read again.
void Relay::saveCsv(const QString& path)
{
    attempt(Operation::Save, [&] {
        MakeCurrentFolder(LocalPath(QFileInfo(path).absolutePath()));
        SaveGridAsCsv(observations_.table(), LocalPath(path), 0);
    });
}

// Takes its id from the same counter as the readings but is not entered among those under way, so
// its end changes neither the status nor the journal.
void Relay::sendImportRequest()
{
    PlannedRequest planned;
    if (!attempt(Operation::DirectSend, [&] { planned = WriteImportFileAndRequest(observations_.table(), settings_); }))
        return;
    if (const auto* none = std::get_if<NoRequest>(&planned))
        emit nothingSent(*none);
    else
        emit postRequested(++lastPost_, std::get<ServerRequest>(planned));
}

void Relay::postEnded(quint64 post, const PostOutcome& outcome)
{
    const auto reading = readingsUnderWay_.find(post);
    if (reading == readingsUnderWay_.end())
        return;  // the import request's: its reply is in the pane
    // Copied first, since erasing the entry invalidates the iterator.
    const Reading ended = reading->second;
    readingsUnderWay_.erase(reading);
    if (outcome.ending != PostOutcome::Ending::Accepted) {
        report(ReadingStatus::Fate::NotReceived, ended, CauseOf(outcome));
        return;
    }
    // Set before the report, which copies it into the status. It is the station's time of the
    // reading, not the time of the answer.
    lastReceived_ = ended.recordedAt;
    report(ReadingStatus::Fate::Received, ended,
           outcome.httpStatus > 0 ? QString::number(outcome.httpStatus) : QString());
}

void Relay::channelFailed(const QString& what)
{
    report(ReadingStatus::Fate::ChannelFailed, {schedule_.clock()}, what);
}

Relay::Reading Relay::noteNewestReading(const QDateTime& tick)
{
    const ObservationTable& table = observations_.table();
    const auto newest = table.loadedRow(table.rowCount() - 1);
    if (!newest)
        return {tick};  // nothing says whether the station writes
    const QDateTime recordedAt = RecordedAt(newest->record.timeStamp, tick);
    // Stores the new judgement and hands back the old one, which is needed just below to see that
    // a silence has ended.
    const QDateTime wasSilentSince = std::exchange(silentSince_, writingWatch_.silentSince(recordedAt, tick));
    // The silence ends at the first new record, not the newest: silent since 01:00 with new
    // records at 03:00 and 03:20, it lasted two hours.
    const QDateTime wroteAgainAt = wasSilentSince.isValid() && recordedAt > wasSilentSince
                                       ? FirstRecordAfter(table, wasSilentSince, tick)
                                       : QDateTime();
    // Its readings would seem posted before they were taken.
    const bool clockAhead = std::chrono::milliseconds(tick.msecsTo(recordedAt)) > schedule_.runningPeriod;
    // Warned once, until a tick finds the clock within bounds again. With a running period of 20
    // minutes, a record dated 25 minutes after the tick is ahead; one dated exactly 20 minutes
    // after is not.
    if (clockAhead && !clockAheadSaid_)
        Say(journalStream_, LinePriority::Warning, ClockAheadLine(recordedAt, tick));
    clockAheadSaid_ = clockAhead;
    return {tick, recordedAt, wroteAgainAt};
}

void Relay::report(ReadingStatus::Fate fate, const Reading& reading, const QString& detail)
{
    // The values follow the order of ReadingStatus's fields; the troubles are left for
    // showStatus() to fill in.
    const ReadingStatus status{fate,       reading.tick,       detail,       lastReceived_,
                               nextTick(), reading.recordedAt, silentSince_, reading.wroteAgainAt};
    // The journal records first, as its lines are an argument of this call. The status is shown
    // afterwards, so that it carries the troubles as they stand once the remote watch has heard of
    // the reading.
    remoteWatch_.readingReported(status, journal_.record(status));
    showStatus(status);
}

// Takes a copy because the constructor's slot passes `*lastStatus_`, which is overwritten here.
// The troubles are read afresh, so showing an old status again brings them up to date.
void Relay::showStatus(ReadingStatus status)
{
    status.remoteTroubles = remoteWatch_.troubles();
    lastStatus_ = status;
    emit readingStatusChanged(status);
}

}  // namespace ventorel
