// The relay for a board with no screen, run by systemd: the window
// program's relay, posting with Qt Network, its status told to systemd.
//   ventorel-service [FOLDER]
// relays for the station whose ventorel.ini is in FOLDER, by default the
// program's own folder.
#include "base/stop_signals.h"
#include "base/windows1252.h"
#include "relay/post_queue.h"
#include "relay/reading_status.h"
#include "relay/relay.h"
#include "relay/relay_lock.h"
#include "relay/standard_error.h"
#include "relay/upload_schedule.h"
#include "service/network_channel.h"
#include "service/relay_turn.h"
#include "service/systemd_notifier.h"
#include "station/station_settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace std::chrono_literals;

// How often a service that waits for the window to close tries its folder again.
constexpr auto FolderRetry = 1s;
// The station's folder is gone: its unit does not restart on this status
// (RestartPreventExitStatus), since no restart brings the folder back.
constexpr int FolderGone = 3;

constexpr char Usage[] = "usage : ventorel-service [DOSSIER]\n";

// What an owner reads in the journal to know what is sent, and from where.
QString StartLine(const std::string& folder, const ventorel::StationSettings& settings)
{
    const ventorel::RegionalSeparators separators = ventorel::SeparatorsOf(QLocale::system());
    const QString address =
        settings.serverAddress.empty() ? QStringLiteral("aucun") : ventorel::FromWindows1252(settings.serverAddress);
    return QStringLiteral("dossier %1, serveur %2, d\u00E9cimale \u00AB %3 \u00BB, dates \u00AB %4 \u00BB.")
        .arg(QFile::decodeName(folder.c_str()), address, ventorel::FromWindows1252(std::string(1, separators.decimal)),
             ventorel::FromWindows1252(std::string(1, separators.date)));
}

QString WaitingLine(const ventorel::RelayLock::Holder& holder)
{
    using Kind = ventorel::RelayLock::Holder::Kind;
    const QString name = holder.name.isEmpty() ? QString() : u" ("_qs + holder.name + u')';
    switch (holder.kind) {
    case Kind::Window:
        return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans la fen\u00EAtre de ventorel ; "
                              "ce service relaiera d\u00E8s qu'elle sera ferm\u00E9e.");
    case Kind::Service:
        return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans un autre ventorel-service%1 ; "
                              "ce service relaiera d\u00E8s qu'il sera arr\u00EAt\u00E9.")
            .arg(name);
    case Kind::Silent: break;
    }
    return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans une autre copie, qui ne r\u00E9pond "
                          "pas ; ce service relaiera d\u00E8s qu'elle sera arr\u00EAt\u00E9e.");
}

// The folder named on the command line, or the program's own; ends with "/".
// Nothing when the command line is not understood.
std::optional<std::string> StationFolder(int argc, char** argv)
{
    if (argc <= 1)
        return ventorel::ProgramDirectory();
    if (argc > 2 || argv[1][0] == '-')
        return std::nullopt;
    return QFile::encodeName(QDir(QFile::decodeName(argv[1])).absolutePath() + u'/').toStdString();
}

// A folder as the owner writes it, without the final "/".
QString Shown(QString folder)
{
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// How the owner points the service at a station's folder that has moved.
QString MoveCommand(const QString& folder) { return u"ventorel-service-enable "_qs + folder; }

QString FolderGoneLine(const QString& folder)
{
    return QStringLiteral("le dossier %1 est introuvable. Si la station a \u00E9t\u00E9 d\u00E9plac\u00E9e : %2")
        .arg(Shown(folder), MoveCommand(u"NOUVEAU_DOSSIER"_qs));
}

QString MovedLine(const QString& folder)
{
    return QStringLiteral("le dossier de la station est maintenant %1 ; pour que le service l'y retrouve "
                          "apr\u00E8s un red\u00E9marrage : %2")
        .arg(Shown(folder), MoveCommand(Shown(folder)));
}

// What `systemctl status` keeps once the service has stopped.
QString StoppedText(const QDateTime& lastReceived)
{
    const QDateTime now = QDateTime::currentDateTime();
    return u"Arr\u00EAt\u00E9 "_qs + ventorel::AtTime(now, now) +
           (lastReceived.isValid() ? u" ; dernier relev\u00E9 re\u00E7u "_qs + ventorel::AtTime(lastReceived, now)
                                   : u" ; aucun relev\u00E9 re\u00E7u depuis le d\u00E9marrage"_qs) +
           u'.';
}

void Connect(ventorel::Relay& relay, ventorel::PostQueue& posts, ventorel::SystemdNotifier& systemd,
             QDateTime& lastReceived)
{
    ventorel::SendPostsThrough(relay, posts);
    QObject::connect(&relay, &ventorel::Relay::readingStatusChanged, &systemd,
                     [&systemd, &lastReceived](const ventorel::ReadingStatus& status) {
                         lastReceived = status.lastReceived;
                         systemd.status(ventorel::StatusLineText(status, QDateTime::currentDateTime()));
                     });
    QObject::connect(&relay, &ventorel::Relay::stationMoved, &systemd,
                     [](const QString& folder) { ventorel::Say(ventorel::LinePriority::Warning, MovedLine(folder)); });
}

}  // namespace

int main(int argc, char** argv)
{
    const int stopSignals = ventorel::StopSignalsDescriptor();
    // Qt reads none of the command line: only the program's own name reaches it.
    int ownName = argc > 0 ? 1 : 0;
    QCoreApplication application(ownName, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    const std::optional<std::string> folder = StationFolder(argc, argv);
    if (!folder) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const QString folderName = QFile::decodeName(folder->c_str());
    if (!QFileInfo(folderName).isDir()) {
        ventorel::Say(ventorel::LinePriority::Error, FolderGoneLine(folderName));
        return FolderGone;
    }
    if (stopSignals < 0) {
        ventorel::Say(ventorel::LinePriority::Error,
                      QStringLiteral("impossible de recevoir les demandes d'arr\u00EAt (signalfd)."));
        return 1;
    }
    ventorel::SystemdNotifier systemd;
    QDateTime lastReceived;
    QSocketNotifier stopRequests(stopSignals, QSocketNotifier::Read);
    QObject::connect(&stopRequests, &QSocketNotifier::activated, &application, [&] {
        ventorel::TakeStopSignal(stopSignals);
        systemd.stopping(StoppedText(lastReceived));
        QCoreApplication::quit();
    });

    ventorel::RelayLock lock(QFile::decodeName(ventorel::SettingsPath(*folder).c_str()),
                             ventorel::RelayLock::Program::Service);
    ventorel::RelayTurn turn(lock, FolderRetry);
    const ventorel::UploadSchedule schedule;
    ventorel::NetworkChannel channel;
    ventorel::PostQueue posts(channel, schedule.answerPatience);
    std::optional<ventorel::Relay> relay;
    QObject::connect(&turn, &ventorel::RelayTurn::taken, &application, [&] {
        relay.emplace(*folder, schedule);
        ventorel::Say(ventorel::LinePriority::Info, StartLine(*folder, relay->settings()));
        Connect(*relay, posts, systemd, lastReceived);
        systemd.status(QStringLiteral("Premier envoi dans une seconde."));
    });
    QObject::connect(&turn, &ventorel::RelayTurn::waiting, &application,
                     [&](const ventorel::RelayLock::Holder& holder) {
                         const QString waiting = WaitingLine(holder);
                         ventorel::Say(ventorel::LinePriority::Notice, waiting);
                         systemd.status(waiting);
                     });
    QObject::connect(&turn, &ventorel::RelayTurn::failed, &application, [](const QString& why) {
        ventorel::Say(ventorel::LinePriority::Error, why);
        QCoreApplication::exit(1);
    });
    if (!turn.take())
        return 1;
    systemd.ready();
    return application.exec();
}
