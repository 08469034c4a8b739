#pragma once

#include "base/held_folder.h"
#include "relay/post_outcome.h"
#include "relay/reading_journal.h"
#include "relay/reading_status.h"
#include "relay/upload_schedule.h"
#include "station/observation_model.h"
#include "station/regional_separators.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <map>
#include <string>

class QTimer;

namespace ventorel {

// What the relay does, apart from showing it. Its upload timer ("uploadTimer")
// ticks on its schedule: every starting period (a second) from when it is
// made, and from the first tick that posts a reading, every running period
// (20 minutes) counted from then. A tick reloads the table from
// the history file and asks for the newest reading to be posted, from
// wherever the station's folder has been moved since; on request
// it saves the table as CSV or asks the server to import it. Each tick reads
// the settings file again, and says in the journal which keys changed. Through its
// signals it says how each reading fared and which operation failed (a save
// or direct send that succeeds says nothing), and it writes the journal's
// lines on standard error. Its posts go through a PostQueue, which tells it
// how each ended.
class Relay : public QObject {
    Q_OBJECT
public:
    enum class Operation { Tick, Save, DirectSend };
    Q_ENUM(Operation)

    // `stationFolder` ends with "/": "ventorel.ini" is read from there.
    Relay(std::string stationFolder, const UploadSchedule& schedule, QObject* parent = nullptr);

    const StationSettings& settings() const { return settings_; }
    ObservationModel& observations() { return observations_; }
    // Invalid in the starting period, when the next tick is a moment away.
    QDateTime nextTick() const;

    // Reloads the table and asks for the newest reading to be posted.
    // Settings that could not be read, or whose folder has moved, are read
    // again first.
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
    // The pane's page process ended while no post was under way.
    void engineStopped();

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
    void report(ReadingStatus::Fate fate, const QDateTime& time, const QString& detail);

    UploadSchedule schedule_;
    HeldFolder stationFolder_;
    StationSettings settings_;
    RegionalSeparators separators_;
    ObservationModel observations_;
    QTimer* const uploadTimer_;
    ReadingJournal journal_;
    quint64 lastPost_ = 0;
    std::map<quint64, QDateTime> readingsUnderWay_;  // post → its tick's time
    QDateTime lastReceived_;
};

}  // namespace ventorel
