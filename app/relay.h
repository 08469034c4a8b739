#pragma once

#include "station/observation_model.h"
#include "station/regional_separators.h"
#include "station/station_settings.h"

#include <QObject>
#include <string>

class QWebEngineView;

namespace ventorel {

// What the relay does, apart from showing it: a tick reloads the table from
// the history file and posts the newest reading through the pane; on request
// it saves the table as CSV or asks the server to import it. The window shows
// the table and the pane, and connects its timer and buttons here.
class Relay : public QObject {
    Q_OBJECT
public:
    // `programDirectory` ends with "/": "ventorel.ini" is read from there.
    Relay(std::string programDirectory, QWebEngineView& pane, QObject* parent = nullptr);

    const StationSettings& settings() const { return settings_; }
    ObservationModel& observations() { return observations_; }

    // Reloads the table and posts the newest reading, then says how it went.
    // Settings that could not be read are read again first.
    void tick();

    // Makes the folder of `path` the current one, where the direct send
    // writes, as the station's save dialog did, then writes the table to
    // `path`. Throws FileError, and then leaves the current folder as it was
    // when the folder cannot become current.
    void saveCsv(const QString& path);

    // Writes the table's data rows to the direct-send file in the current
    // folder and asks the server to import it. Throws FileError.
    void sendImportRequest();

    // The user's separators, for the cells of the next load.
    void setSeparators(RegionalSeparators separators) { separators_ = separators; }

signals:
    void tickSucceeded();
    void tickFailed(const std::string& message);  // Windows-1252
    void settingsRead();                          // again, by a tick

private:
    void readSettings();

    const std::string programDirectory_;
    QWebEngineView& pane_;
    StationSettings settings_;
    RegionalSeparators separators_;
    ObservationModel observations_;
};

}  // namespace ventorel
