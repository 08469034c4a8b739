#pragma once

#include "base/held_folder.h"
#include "relay/post_outcome.h"
#include "relay/reading_journal.h"
#include "relay/reading_status.h"
#include "relay/remote_watch.h"
#include "relay/upload_schedule.h"
#include "relay/writing_watch.h"
#include "station/observation_model.h"
#include "station/regional_separators.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QTimer;

namespace ventorel {

// What the relay does, apart from showing it. Once started, its upload timer
// ticks on its schedule: every starting period (a second) from then, and
// from the first tick that posts a reading, every running period (20
// minutes) counted from then. A tick reloads the table from
// the history file and asks for the newest reading to be posted, from
// wherever the station's folder has been moved since; on request
// it saves the table as CSV or asks the server to import it. Each tick reads
// the settings file again, and says in the journal which keys changed. Through its
// signals it says how each reading fared and which operation failed (a save
// or direct send that succeeds says nothing), and it writes the journal's
// lines where its composer says. Each reading carries the time the station
// gave it; a station whose newest record is older than two running periods
// has stopped writing, which the status and the journal say; the owner is
// told afar too, where the settings ask (RemoteWatch). Its posts go
// through a PostQueue, which tells it how each ended.
class Relay : public QObject {
    Q_OBJECT
public:
    enum class Operation { Tick, Save, DirectSend };
    Q_ENUM(Operation)

    // `stationFolder` ends with "/": "ventorel.ini" is read from there.
    Relay(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal,
          QObject* parent = nullptr);

    // Starts relaying: the first tick comes a starting period later.
    void start();

    const StationSettings& settings() const { return settings_; }
    ObservationModel& observations() { return observations_; }
    // Invalid in the starting period, when the next tick is a moment away.
    QDateTime nextTick() const;

    // Reads the settings file again, from wherever the folder is now, then
    // reloads the table and asks for the newest reading to be posted.
    void tick();

    // Makes the folder of `path` the current one, where the direct send
    // writes, as the station's save dialog did, then writes the table to
    // `path`. When the folder cannot become current, the current folder stays
    // and nothing is written.
    void saveCsv(const QString& path);

    // Writes the table's data rows to the direct-send file in the current
    // folder and asks for the import request to be posted.
    void sendImportRequest();

    // The user's separators, for the cells of the next load.
    void setSeparators(RegionalSeparators separators) { separators_ = separators; }

    // How a post that postRequested asked for ended.
    void postEnded(quint64 post, const PostOutcome& outcome);
    // The channel failed while no post was under way: `what`, in French,
    // begins the status line.
    void channelFailed(const QString& what);

signals:
    void postRequested(quint64 post, const ventorel::ServerRequest& request);
    void nothingSent(const ventorel::NoRequest& why);
    void tickSucceeded();
    void failed(ventorel::Relay::Operation operation, const std::string& message);  // Windows-1252
    void readingStatusChanged(const ventorel::ReadingStatus& status);
    void settingsRead();                       // again, by a tick: edited, mended, or from the folder's new place
    void stationMoved(const QString& folder);  // found at this new place by a tick; ends with "/"

private:
    void readSettings(const std::string& folder);
    bool attempt(Operation operation, const std::function<void()>& work);
    struct Reading {
        QDateTime tick;               // when its tick asked for its post
        QDateTime recordedAt = {};    // as the station gave it; invalid when none was read
        QDateTime wroteAgainAt = {};  // see ReadingStatus::wroteAgainAt
    };
    void report(ReadingStatus::Fate fate, const Reading& reading, const QString& detail);
    void showStatus(ReadingStatus status);
    // The newest record's reading, noting whether the station still writes.
    Reading noteNewestReading(const QDateTime& tick);

    UploadSchedule schedule_;
    HeldFolder stationFolder_;
    StationSettings settings_;
    RegionalSeparators separators_;
    ObservationModel observations_;
    QTimer* const uploadTimer_;
    bool runningPeriod_ = false;  // a tick has posted: the starting period is over
    const LineStream journalStream_;
    ReadingJournal journal_;
    RemoteWatch remoteWatch_;
    std::optional<ReadingStatus> lastStatus_;  // to show again with the watch's troubles
    quint64 lastPost_ = 0;
    std::map<quint64, Reading> readingsUnderWay_;
    QDateTime lastReceived_;
    WritingWatch writingWatch_;
    QDateTime silentSince_;  // see ReadingStatus::silentSince; kept while no record is read
    bool clockAheadSaid_ = false;
};

}  // namespace ventorel
