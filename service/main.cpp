// The relay for a board with no screen, run by systemd: the window
// program's relay, posting with Qt Network, its status told to systemd.
//   ventorel-service [FOLDER]
// relays for the station whose ventorel.ini is in FOLDER, by default the
// program's own folder; --help and --version answer and exit.
#include "base/stop_signals.h"
#include "relay/standard_error.h"
#include "relay/station_command.h"
#include "relay/station_key.h"
#include "service/service_name.h"
#include "service/service_program.h"
#include "service/service_texts.h"
#include "station/station_settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>
#include <cstdio>

namespace {

// The station's folder is gone: its unit does not restart on this status
// (RestartPreventExitStatus), since no restart brings the folder back.
constexpr int FolderGone = 3;

}  // namespace

int main(int argc, char** argv)
{
    const int stopSignals = ventorel::StopSignalsDescriptor();
    // Qt reads none of the command line: only the program's own name reaches it.
    int ownName = argc > 0 ? 1 : 0;
    QCoreApplication application(ownName, argv);
    const ventorel::CommandLine command = ventorel::ReadCommandLine(argc, argv, "ventorel-service");
    if (command.exitCode)
        return *command.exitCode;
    // What systemd tells the unit: where its journal reads, and the folder it made for its state.
    const ventorel::LineStream standardError = ventorel::LinesOn(stderr, qgetenv("JOURNAL_STREAM"));
    const QString stateFolder = ventorel::StateFolder(qEnvironmentVariable("STATE_DIRECTORY"));
    const std::string stationFolder =
        command.stationFolder.empty() ? ventorel::ProgramDirectory() : command.stationFolder;
    const QString folder = QFile::decodeName(stationFolder.c_str());
    if (!QFileInfo(folder).isDir()) {
        ventorel::Say(standardError, ventorel::LinePriority::Error, ventorel::FolderGoneLine(folder));
        return FolderGone;
    }
    if (stopSignals < 0) {
        ventorel::Say(standardError, ventorel::LinePriority::Error,
                      QStringLiteral("impossible de recevoir les demandes d'arr\u00EAt (signalfd)."));
        return 1;
    }

    ventorel::ServiceProgram program(stationFolder, ventorel::UploadSchedule{},
                                     ventorel::JournalPlace{standardError, stateFolder}, ventorel::OwnServiceName());
    QSocketNotifier stopRequests(stopSignals, QSocketNotifier::Read);
    QObject::connect(&stopRequests, &QSocketNotifier::activated, &application, [&] {
        ventorel::TakeStopSignal(stopSignals);
        program.stop();
        QCoreApplication::quit();
    });
    QObject::connect(&program, &ventorel::ServiceProgram::failed, &application, [] { QCoreApplication::exit(1); });
    if (!program.start())
        return 1;
    return application.exec();
}
