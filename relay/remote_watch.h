#pragma once

#include "relay/alert_command.h"
#include "relay/health_check.h"
#include "relay/reading_journal.h"
#include "relay/reading_status.h"
#include "relay/standard_error.h"
#include "relay/upload_schedule.h"
#include "station/station_settings.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace ventorel {

// Tells the owner wherever they are, as the settings' [surveillance] section
// asks. Its dead man's switch check ("controle") is pinged when relaying
// starts and at each reading received while the station writes, and failed
// once when readings stop arriving and once when the station falls silent:
// it stays down, with no more pings, until a reading of a station that
// writes is received again. A board that dies or a relay that stops pings
// nothing, which the monitor's grace time tells. Each of the journal's lines
// about readings and the station goes to the Apprise URLs ("alerte") too,
// titled with the station's folder. A check or an alert that fails is said
// once in the journal and stays among troubles() until one goes again.
class RemoteWatch : public QObject {
    Q_OBJECT
public:
    RemoteWatch(const UploadSchedule& schedule, LineStream journal, QObject* parent = nullptr);

    // The settings as a tick read them. A settings file that is there but
    // cannot be read keeps the check and alerts it asked for: they tell of
    // that too.
    void useSettings(const StationSettings& settings);
    void relayStarted();
    // `said`: what the journal wrote of `status`.
    void readingReported(const ReadingStatus& status, const std::vector<JournalEvent>& said);

    // Why the owner may not be told afar, in French, one sentence each;
    // empty while pings and alerts go.
    QStringList troubles() const;

signals:
    void troublesChanged();

private:
    // A way of telling the owner that fails: said once, kept until it works.
    struct Trouble {
        QString now;
        const char* back;  // said when it works again
    };
    void ping(HealthCheck::Ping ping, const QString& body);
    void note(Trouble& trouble, const QString& failure);
    void clear(Trouble& trouble);

    LineStream journal_;
    HealthCheck check_;
    AlertCommand alerts_;
    QUrl checkUrl_;
    QString alertTargets_;
    QString stationName_;
    Trouble checkTrouble_{{}, "contr\u00F4le de nouveau joignable"};
    Trouble alertTrouble_{{}, "alertes de nouveau envoy\u00E9es"};
};

}  // namespace ventorel
