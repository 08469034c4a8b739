#pragma once

#include "relay/post_outcome.h"
#include "station/station_settings.h"
#include "upload/server_request.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdlib>

namespace ventorel {

// How the newest reading fared, for the status line and the journal.
struct ReadingStatus {
    enum class Fate {
        Received,       // the server accepted its post
        NotReceived,    // posted, but it did not arrive
        NotSent,        // the tick failed, or there is nowhere to send it
        ChannelFailed,  // not a reading: the channel failed between posts
    };

    Fate fate;
    QDateTime time;          // of the reading's tick, or when the channel failed
    QString detail;          // Received: the server's status, if known; otherwise the cause, in French
    QDateTime lastReceived;  // the station's time of the last reading received; invalid when none was since start
    QDateTime nextTick;      // invalid in the starting period, when the next try is a second away
    // The time the station gave the reading; invalid when the tick read none.
    QDateTime recordedAt = {};
    // The time of the station's newest record when it has written nothing
    // for two running periods; invalid while it writes, or when unknown.
    QDateTime silentSince = {};
    // Where this reading finds writing again a station that had stopped: the
    // time of its first record since; invalid otherwise.
    QDateTime wroteAgainAt = {};
    // Why the owner may not be told afar (RemoteWatch::troubles()).
    QStringList remoteTroubles = {};

    bool isFailure() const { return fate != Fate::Received; }
    // Posted more than a minute apart from the time the station gave it,
    // later or, by a station's clock that is ahead, earlier: both times are said.
    bool postedApart() const { return recordedAt.isValid() && std::abs(recordedAt.secsTo(time)) > 60; }
};

// A time as of `now`: "à 14h40", or with its date when it is another day's:
// "le 16/12 à 00h00", and its year when it is another year's.
QString AtTime(const QDateTime& time, const QDateTime& now);
// A wait from now: "dans une seconde", "dans 5 secondes", "dans 20 min".
QString WithinWording(std::chrono::milliseconds wait);
// When the next reading goes: AtTime, or "dans une seconde" when `nextTick`
// is invalid (the starting period).
QString NextTickWording(const QDateTime& nextTick, const QDateTime& now);
// The text ending with one full stop.
QString Sentence(QString text);

// Why a post did not arrive, in the program's French: "serveur injoignable".
QString CauseOf(const PostOutcome& outcome);
// Why nothing was sent: "aucune adresse de serveur dans
// /home/marie/station/ventorel.ini", naming the file the owner should write.
QString CauseOf(const NoRequest& none, const StationSettings& settings);

// The status line as of `now`: "Relevé de 14h20 reçu par le serveur (200).
// Prochain envoi à 14h40."; times of another day than `now`'s carry the date.
// The reading is named by the time the station gave it, and by when it was
// posted too where the two are more than a minute apart: "Relevé de 01h00
// (envoi à 01h25) …". A station that stopped writing is said:
// "La station n'a rien écrit depuis 01h00." So is a way of telling the owner
// afar that fails: "Contrôle injoignable (https://hc-ping.com/…) : …".
QString StatusLineText(const ReadingStatus& status, const QDateTime& now);

}  // namespace ventorel

Q_DECLARE_METATYPE(ventorel::ReadingStatus)
