// The relay for a board with no screen, run by systemd: the window
// program's relay, posting with Qt Network, its status told to systemd.
#include "base/stop_signals.h"
#include "relay/reading_status.h"
#include "relay/relay.h"
#include "relay/relay_lock.h"
#include "relay/upload_schedule.h"
#include "service/network_poster.h"
#include "service/relay_turn.h"
#include "service/systemd_notifier.h"
#include "station/station_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;

// How often a service that waits for the window to close tries its folder again.
constexpr auto FolderRetry = 1s;

void Say(const QString& line) { std::fprintf(stderr, "ventorel-service : %s\n", line.toUtf8().constData()); }

void Connect(ventorel::Relay& relay, ventorel::NetworkPoster& poster, ventorel::SystemdNotifier& systemd)
{
    QObject::connect(&relay, &ventorel::Relay::postRequested, &poster, &ventorel::NetworkPoster::post);
    QObject::connect(&poster, &ventorel::NetworkPoster::ended, &relay, &ventorel::Relay::postEnded);
    QObject::connect(&relay, &ventorel::Relay::readingStatusChanged, &systemd,
                     [&systemd](const ventorel::ReadingStatus& status) {
                         systemd.status(ventorel::StatusLineText(status, QDateTime::currentDateTime()));
                     });
}

}  // namespace

int main(int argc, char** argv)
{
    const int stopSignals = ventorel::StopSignalsDescriptor();
    // The program reads no command line: only its own name reaches Qt.
    int ownName = argc > 0 ? 1 : 0;
    QCoreApplication application(ownName, argv);
    if (stopSignals < 0) {
        Say(QStringLiteral("impossible de recevoir les demandes d'arr\u00EAt (signalfd)."));
        return 1;
    }
    ventorel::SystemdNotifier systemd;
    QSocketNotifier stopRequests(stopSignals, QSocketNotifier::Read);
    QObject::connect(&stopRequests, &QSocketNotifier::activated, &application, [&] {
        ventorel::TakeStopSignal(stopSignals);
        systemd.stopping();
        QCoreApplication::quit();
    });

    const std::string programDirectory = ventorel::ProgramDirectory();
    ventorel::RelayLock lock(QFile::decodeName(ventorel::SettingsPath(programDirectory).c_str()),
                             ventorel::RelayLock::Program::Service);
    ventorel::RelayTurn turn(lock, FolderRetry);
    ventorel::NetworkPoster poster(ventorel::AnswerPatience);
    std::optional<ventorel::Relay> relay;
    QObject::connect(&turn, &ventorel::RelayTurn::taken, &application, [&] {
        relay.emplace(programDirectory);
        Connect(*relay, poster, systemd);
        systemd.status(QStringLiteral("Premier envoi dans une seconde."));
    });
    QObject::connect(&turn, &ventorel::RelayTurn::waiting, &application, [&] {
        const QString waiting = QStringLiteral(
            "Le relais de ce dossier tourne d\u00E9j\u00E0 dans une autre copie (la fen\u00EAtre de ventorel) ; "
            "ce service relaiera d\u00E8s qu'elle sera ferm\u00E9e.");
        Say(waiting);
        systemd.status(waiting);
    });
    QObject::connect(&turn, &ventorel::RelayTurn::failed, &application, [](const QString& why) {
        Say(why);
        QCoreApplication::exit(1);
    });
    if (!turn.take())
        return 1;
    systemd.ready();
    return application.exec();
}
