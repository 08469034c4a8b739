#include "relay/relay.h"

#include "base/file.h"
#include "base/windows1252.h"
#include "relay/standard_error.h"
#include "upload/csv_export.h"
#include "upload/direct_send.h"
#include "upload/latest_reading_upload.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimer>

namespace ventorel {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString Listed(const std::vector<std::string>& words)
{
    QStringList list;
    for (const std::string& word : words)
        list << QString::fromStdString(word);
    return list.join(u", "_qs);
}

}  // namespace

Relay::Relay(std::string stationFolder, const UploadSchedule& schedule, QObject* parent)
    : QObject(parent),
      schedule_(schedule),
      stationFolder_(std::move(stationFolder)),
      settings_(ReadStationSettings(stationFolder_.path())),
      separators_(SeparatorsOf(QLocale::system())),
      uploadTimer_(new QTimer(this)),
      journal_(stderr)
{
    uploadTimer_->setObjectName(QStringLiteral("uploadTimer"));
    connect(uploadTimer_, &QTimer::timeout, this, &Relay::tick);
    uploadTimer_->start(schedule_.startingPeriod);
}

QDateTime Relay::nextTick() const
{
    if (uploadTimer_->intervalAsDuration() == schedule_.startingPeriod)
        return {};
    const int remaining = uploadTimer_->isActive() ? uploadTimer_->remainingTime() : uploadTimer_->interval();
    return QDateTime::currentDateTime().addMSecs(remaining);
}

void Relay::readSettings(const std::string& folder)
{
    StationSettings read = ReadStationSettings(folder);
    if (read == settings_)
        return;
    const bool moved = read.settingsPath != settings_.settingsPath;
    const std::vector<std::string> changed = ChangedKeys(settings_, read);
    settings_ = std::move(read);
    if (!changed.empty())
        Say(LinePriority::Notice, QStringLiteral("r\u00E9glages modifi\u00E9s dans %1 : %2.")
                                      .arg(QFile::decodeName(settings_.settingsPath.c_str()), Listed(changed)));
    if (moved)
        emit stationMoved(QFile::decodeName(folder.c_str()));
    emit settingsRead();
}

bool Relay::attempt(Operation operation, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        emit failed(operation, error.what());
        if (operation == Operation::Tick)
            report(ReadingStatus::Fate::NotSent, QDateTime::currentDateTime(), FromWindows1252(error.what()));
        return false;
    }
}

void Relay::tick()
{
    const QDateTime time = QDateTime::currentDateTime();
    // The file may have been written, edited or mended since, or its folder moved.
    readSettings(stationFolder_.path());
    PlannedRequest planned;
    const bool loaded = attempt(Operation::Tick, [&] {
        observations_.reload(settings_.historyPath, separators_);
        planned = LatestReadingRequest(observations_.table(), settings_);
    });
    if (!loaded)
        return;
    if (const auto* none = std::get_if<NoRequest>(&planned)) {
        emit nothingSent(*none);
        report(ReadingStatus::Fate::NotSent, time, CauseOf(*none, settings_));
        return;
    }
    // The running period counts from the first tick that posts.
    SetIntervalKeepingPeriod(*uploadTimer_, schedule_.runningPeriod);
    emit tickSucceeded();
    readingsUnderWay_.emplace(++lastPost_, time);
    emit postRequested(lastPost_, std::get<ServerRequest>(planned));
}

void Relay::saveCsv(const QString& path)
{
    attempt(Operation::Save, [&] {
        MakeCurrentFolder(LocalPath(QFileInfo(path).absolutePath()));
        SaveGridAsCsv(observations_.table(), LocalPath(path), 0);
    });
}

void Relay::sendImportRequest()
{
    PlannedRequest planned;
    if (!attempt(Operation::DirectSend, [&] { planned = WriteImportFileAndRequest(observations_.table(), settings_); }))
        return;
    if (const auto* none = std::get_if<NoRequest>(&planned))
        emit nothingSent(*none);
    else
        emit postRequested(++lastPost_, std::get<ServerRequest>(planned));
}

void Relay::postEnded(quint64 post, const PostOutcome& outcome)
{
    const auto reading = readingsUnderWay_.find(post);
    if (reading == readingsUnderWay_.end())
        return;  // the import request's: its reply is in the pane
    const QDateTime time = reading->second;
    readingsUnderWay_.erase(reading);
    if (outcome.ending != PostOutcome::Ending::Accepted) {
        report(ReadingStatus::Fate::NotReceived, time, CauseOf(outcome));
        return;
    }
    lastReceived_ = time;
    report(ReadingStatus::Fate::Received, time,
           outcome.httpStatus > 0 ? QString::number(outcome.httpStatus) : QString());
}

void Relay::engineStopped() { report(ReadingStatus::Fate::EngineStopped, QDateTime::currentDateTime(), {}); }

void Relay::report(ReadingStatus::Fate fate, const QDateTime& time, const QString& detail)
{
    const ReadingStatus status{fate, time, detail, lastReceived_, nextTick()};
    journal_.record(status);
    emit readingStatusChanged(status);
}

}  // namespace ventorel
