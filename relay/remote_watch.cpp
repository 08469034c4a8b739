/*
 * Turns the outcome of each reading into health check pings and alert messages, and keeps the
 * current failure of each of these two channels. Settings choose the targets, a reported reading
 * sends to them, and the results come back later through the signals connected in the constructor.
 * An empty target turns its channel off, for sending and for late results alike.
 */
#include "relay/remote_watch.h"

#include "base/windows1252.h"
#include "relay/shown_url.h"
#include "relay/standard_error.h"
#include "upload/server_request.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ventorel {

namespace {

using Kind = JournalEvent::Kind;

QString WhatHappened(Kind kind)
{
    switch (kind) {
    case Kind::ReadingsStopped: return QStringLiteral("relev\u00E9s interrompus");
    case Kind::ReadingsBack: return QStringLiteral("relev\u00E9s r\u00E9tablis");
    case Kind::StationSilent: return QStringLiteral("la station n'\u00E9crit plus");
    case Kind::StationWritesAgain: return QStringLiteral("la station \u00E9crit de nouveau");
    }
    return {};
}

QString Capitalized(const QString& text) { return text.left(1).toUpper() + text.mid(1); }

}  // namespace

RemoteWatch::RemoteWatch(const UploadSchedule& schedule, LineStream journal, QObject* parent)
    : QObject(parent), journal_(journal), check_(schedule.pingPatience), alerts_(schedule.alertPatience)
{
    connect(&check_, &HealthCheck::answered, this, [this](const QString& failure) {
        if (checkUrl_.isEmpty())
            return;  // the owner took the check away meanwhile
        note(checkTrouble_, failure.isEmpty() ? QString()
                                              : u"contr\u00F4le injoignable ("_qs +
                                                    CheckUrlShown(checkUrl_.toString()) + u") : "_qs + failure);
    });
    connect(&alerts_, &AlertCommand::ended, this, [this](const QString& failure) {
        // A result that comes after the targets were emptied is dropped: noting it would bring
        // back a trouble that useSettings has cleared, with no later alert to end it.
        if (alertTargets_.isEmpty())
            return;
        note(alertTrouble_, failure.isEmpty() ? QString()
                                              : u"alerte non envoy\u00E9e ("_qs + AlertUrlsShown(alertTargets_) +
                                                    u") : "_qs + failure);
    });
}

void RemoteWatch::useSettings(const StationSettings& settings)
{
    // Taken before the return below, so that titles follow a moved folder even when its settings
    // cannot be read: "/srv/nord/ventorel.ini" gives "nord".
    stationName_ = QFileInfo(QFile::decodeName(settings.settingsPath.c_str())).dir().dirName();
    if (!settings.readError.empty())
        return;
    // Leaves single spaces between the URLs, which is where AlertUrlsShown splits them.
    alertTargets_ = FromWindows1252(settings.alertTargets).simplified();
    // Cleared without a word: note() with no failure would say in the journal that alerts go
    // again.
    if (alertTargets_.isEmpty())
        clear(alertTrouble_);

    const QString check = FromWindows1252(settings.healthCheck).trimmed();
    checkUrl_ = QUrl(check);
    if (check.isEmpty()) {
        checkUrl_.clear();
        clear(checkTrouble_);
    } else if (!IsServerAddress(check)) {
        // With no URL, ping() sends nothing. The same text noted again at the next read is not
        // repeated in the journal.
        checkUrl_.clear();
        note(checkTrouble_, QStringLiteral("controle= de ventorel.ini non valide (%1 : adresse http:// ou "
                                           "https:// attendue)")
                                .arg(CheckUrlShown(check)));
    }
}

void RemoteWatch::relayStarted() { ping(HealthCheck::Ping::Start, {}); }

void RemoteWatch::readingReported(const ReadingStatus& status, const std::vector<JournalEvent>& said)
{
    for (const JournalEvent& event : said) {
        if (event.isWarning())
            ping(HealthCheck::Ping::Fail, event.line);
        if (!alertTargets_.isEmpty())
            alerts_.send({alertTargets_, u"Ventorel ("_qs + stationName_ + u") : "_qs + WhatHappened(event.kind),
                          event.line, event.isWarning()});
    }
    // A reading can be received from a station that has fallen silent; an Alive ping then would
    // raise the check that the Fail ping put down.
    if (status.fate == ReadingStatus::Fate::Received && !status.silentSince.isValid())
        ping(HealthCheck::Ping::Alive, StatusLineText(status, QDateTime::currentDateTime()));
}

QStringList RemoteWatch::troubles() const
{
    QStringList troubles;
    for (const Trouble* trouble : {&checkTrouble_, &alertTrouble_})
        if (!trouble->now.isEmpty())
            troubles << Sentence(Capitalized(trouble->now));
    return troubles;
}

void RemoteWatch::ping(HealthCheck::Ping ping, const QString& body)
{
    if (!checkUrl_.isEmpty())
        check_.send(checkUrl_, ping, body);
}

// An empty `failure` means success. For the results A, A, B, success, the journal gets A and then
// the line in `back`, while troublesChanged is emitted for A, for B and for the clearing.
void RemoteWatch::note(Trouble& trouble, const QString& failure)
{
    if (failure.isEmpty()) {
        if (!trouble.now.isEmpty())
            Say(journal_, LinePriority::Notice, QString::fromUtf8(trouble.back) + u'.');
        clear(trouble);
        return;
    }
    if (trouble.now.isEmpty())
        Say(journal_, LinePriority::Warning, Sentence(failure));
    if (trouble.now != failure) {
        trouble.now = failure;
        emit troublesChanged();
    }
}

void RemoteWatch::clear(Trouble& trouble)
{
    if (trouble.now.isEmpty())
        return;
    trouble.now.clear();
    emit troublesChanged();
}

}  // namespace ventorel
