/*
 * Runs the relay once its folder is free and passes its state on to systemd and the journal.
 * start() asks for the turn; when the turn comes, at once or after a wait, relayNow() builds the
 * relay and starts it. Status changes then flow to systemd, and the last reception time is kept
 * for stop().
 */
#include "service/service_program.h"

#include "service/service_texts.h"

#include <QFile>

namespace ventorel {

namespace {

using namespace std::chrono_literals;

// How often a service that waits for the window to close tries its folder again.
constexpr auto FolderRetry = 1s;

}  // namespace

// The path is read from the member, since the parameter has already been moved from.
ServiceProgram::ServiceProgram(std::string stationFolder, const UploadSchedule& schedule, const JournalPlace& journal,
                               const QString& serviceName)
    : stationFolder_(std::move(stationFolder)),
      schedule_(schedule),
      journal_(journal),
      lock_(QFile::decodeName(SettingsPath(stationFolder_).c_str()), RelayLock::Program::Service, serviceName),
      turn_(lock_, FolderRetry),
      posts_(channel_, schedule.answerPatience)
{
    connect(&turn_, &RelayTurn::taken, this, &ServiceProgram::relayNow);
    connect(&turn_, &RelayTurn::waiting, this, [this](const RelayLock::Holder& holder) {
        const QString waiting = WaitingLine(holder);
        say(LinePriority::Notice, waiting);
        systemd_.status(waiting);
    });
    connect(&turn_, &RelayTurn::failed, this, [this](const QString& why) {
        say(LinePriority::Error, why);
        emit failed();
    });
}

bool ServiceProgram::start()
{
    if (!turn_.take())
        return false;
    // Also reached while another copy still relays, so a long wait does not hold up the unit's
    // start.
    systemd_.ready();
    return true;
}

// Works before the turn has come too: lastReceived_ is then an invalid date.
void ServiceProgram::stop() { systemd_.stopping(StoppedText(lastReceived_, QDateTime::currentDateTime())); }

void ServiceProgram::relayNow()
{
    relay_.emplace(stationFolder_, schedule_, journal_);
    say(LinePriority::Info, StartLine(stationFolder_, relay_->settings()));
    SendPostsThrough(*relay_, posts_);
    connect(&*relay_, &Relay::readingStatusChanged, this, [this](const ReadingStatus& status) {
        lastReceived_ = status.lastReceived;
        systemd_.status(StatusLineText(status, QDateTime::currentDateTime()));
    });
    connect(&*relay_, &Relay::stationMoved, this,
            [this](const QString& folder) { say(LinePriority::Warning, MovedLine(folder)); });
    // Set before the relay starts, so that it cannot overwrite a status the relay reports.
    systemd_.status(u"Premier envoi "_qs + WithinWording(schedule_.startingPeriod) + u'.');
    relay_->start();
}

void ServiceProgram::say(LinePriority priority, const QString& line) { Say(journal_.stream, priority, line); }

}  // namespace ventorel
