#pragma once

#include "relay/relay_lock.h"
#include "station/station_settings.h"

#include <QDateTime>
#include <QString>
#include <string>

namespace ventorel {

// What the service says in its journal and to systemd, in French.

// At start, what is sent and from where: "dossier /home/marie/station/,
// serveur https://meteo.example.org, décimale « , », dates « / ».";
// "serveur aucun" when the settings give none.
QString StartLine(const std::string& folder, const StationSettings& settings);

// Why it waits: another copy relays for its folder.
QString WaitingLine(const RelayLock::Holder& holder);

// The station's folder is gone at start, and how to point the service at its new place.
QString FolderGoneLine(const QString& folder);

// The station's folder was found at a new place while the service relays,
// and the command that makes its unit follow, to paste as it is.
QString MovedLine(const QString& folder);

// What `systemctl status` keeps once the service has stopped at `now`.
QString StoppedText(const QDateTime& lastReceived, const QDateTime& now);

}  // namespace ventorel
