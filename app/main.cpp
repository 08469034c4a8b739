// The relay with its window.
//   ventorel [DOSSIER]
// relays for the station whose ventorel.ini is in DOSSIER; by default the
// program's own folder, or, when that holds no ventorel.ini (a package's
// program), the folder the owner chooses at the first start; --help and
// --version answer and exit.
#include "app/application_setup.h"
#include "app/bring_to_front.h"
#include "app/error_box.h"
#include "app/own_standard_error.h"
#include "app/station_choice.h"
#include "app/window_program.h"
#include "base/windows1252.h"
#include "relay/relay_lock.h"
#include "relay/station_command.h"
#include "relay/station_key.h"
#include "station/station_settings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// How long a second start waits for the running copy's answer.
constexpr int RunningCopyPatienceMs = 2000;

// Whether this copy may relay; when not, says why and gives the exit code.
std::optional<int> RefusalToRelay(ventorel::RelayLock& lock)
{
    try {
        if (lock.tryHold())
            return std::nullopt;
    } catch (const std::runtime_error& error) {
        ventorel::ReportStartFailure(ventorel::FromWindows1252(error.what()));
        return 1;
    }
    const ventorel::RelayLock::Holder holder = lock.askHolder(RunningCopyPatienceMs);
    switch (holder.kind) {
    case ventorel::RelayLock::Holder::Kind::Window: return 0;
    case ventorel::RelayLock::Holder::Kind::Service:
        ventorel::ReportStartFailure(
            QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 sans fen\u00EAtre (%1). "
                           "Arr\u00EAtez le service pour ouvrir la fen\u00EAtre.")
                .arg(u"ventorel-service, "_qs + holder.name));
        return 1;
    case ventorel::RelayLock::Holder::Kind::Silent:
        ventorel::ReportStartFailure(
            QStringLiteral("Le relais tourne d\u00E9j\u00E0 avec les r\u00E9glages de ce dossier, mais ne "
                           "r\u00E9pond pas. Cette copie s'arr\u00EAte pour ne pas envoyer chaque relev\u00E9 "
                           "deux fois."));
        return 1;
    }
    return 1;
}

// The station named on the command line; else the program's own folder
// (installed there with its ventorel.ini); else, installed with no station
// beside it, the one the owner chooses. No folder when there is none to relay.
ventorel::StationChoice StationFolder(const std::string& named)
{
    if (!named.empty()) {
        if (QFileInfo(QFile::decodeName(named.c_str())).isDir())
            return {named};
        ventorel::ReportStartFailure(QStringLiteral("Le dossier %1 est introuvable. Si la station a été déplacée : "
                                                    "ventorel-enable NOUVEAU_DOSSIER")
                                         .arg(QFile::decodeName(named.c_str())));
        return {{}, true};
    }
    const std::string own = ventorel::ProgramDirectory();
    if (QFile::exists(QFile::decodeName(ventorel::SettingsPath(own).c_str())))
        return {own};
    return ventorel::ChooseStation(QFile::decodeName(own.c_str()) + u"ventorel-enable"_qs);
}

int RunRelay(QApplication& application, const std::string& named)
{
    const ventorel::StationChoice chosen = StationFolder(named);
    if (chosen.folder.empty())
        return chosen.failed ? 1 : 0;
    ventorel::RelayLock lock(QFile::decodeName(ventorel::SettingsPath(chosen.folder).c_str()),
                             ventorel::RelayLock::Program::Window);
    if (const std::optional<int> exitCode = RefusalToRelay(lock))
        return *exitCode;
    ventorel::WindowProgram program(chosen.folder, ventorel::UploadSchedule{},
                                    ventorel::JournalPlace{ventorel::OwnStandardError(), ventorel::StateFolder()});
    ventorel::MainWindow& window = program.window();
    QObject::connect(&lock, &ventorel::RelayLock::showRequested, &window,
                     [&window] { ventorel::BringToFront(window); });
    window.show();
    program.relay().start();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const ventorel::CommandLine command = ventorel::ReadCommandLine(argc, argv, "ventorel");
    if (command.exitCode)
        return *command.exitCode;
    // Qt reads none of the command line: only the program's own name reaches it.
    return ventorel::RunApplication(argc > 0 ? 1 : 0, argv, [&command](QApplication& application) {
        return RunRelay(application, command.stationFolder);
    });
}
