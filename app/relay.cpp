/*
 * Runs the periodic reading and the two actions done on request, all on one table and one set of
 * settings. Each tick refills the table that saveCsv and sendImportRequest later use.
 */
#include "app/relay.h"

#include "base/file.h"
#include "upload/csv_export.h"
#include "upload/direct_send.h"
#include "upload/latest_reading_upload.h"

#include <QFileInfo>
#include <QLocale>

namespace ventorel {

namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

Relay::Relay(std::string programDirectory, QWebEngineView& pane, QObject* parent)
    : QObject(parent),
      programDirectory_(std::move(programDirectory)),
      pane_(pane),
      settings_(ReadStationSettings(programDirectory_)),
      separators_(SeparatorsOf(QLocale::system()))
{
}

void Relay::readSettings()
{
    settings_ = ReadStationSettings(programDirectory_);
    emit settingsRead();
}

void Relay::tick()
{
    // Comes before the reload, which takes the history path from these settings.
    if (!settings_.readError.empty())
        readSettings();  // the file may have been mended since
    // A reload that throws skips the send, so no reading is posted from that tick. The success
    // signal stays outside the try, so an exception from its slots is not reported as a failed
    // tick.
    try {
        observations_.reload(settings_.historyPath, separators_);
        SendLatestReading(pane_, observations_.table(), settings_, separators_.decimal);
    } catch (const std::exception& error) {
        emit tickFailed(error.what());
        return;
    }
    emit tickSucceeded();
}

void Relay::saveCsv(const QString& path)
{
    MakeCurrentFolder(LocalPath(QFileInfo(path).absolutePath()));
    SaveGridAsCsv(observations_.table(), LocalPath(path), 0);
}

void Relay::sendImportRequest() { SendImportRequest(pane_, observations_.table(), settings_); }

}  // namespace ventorel
