/*
 * Puts a reading's status into French for the status line. The line is a chain of sentences: what
 * happened, a silent station, the last reading received after a failure, the next tick, then any
 * remote troubles. The causes are worded here as well, as phrases that callers store in the status
 * and that are closed with a full stop when shown. The present moment is passed in, so one status
 * can be worded again later.
 */
#include "relay/reading_status.h"

#include "base/windows1252.h"

#include <QFile>

namespace ventorel {

namespace {

using Fate = ReadingStatus::Fate;

// The inner quotes keep "h" a letter; bare, it would be read as an hour field.
QString ClockText(const QDateTime& time) { return time.toString(QStringLiteral("HH'h'mm")); }

// Calendar days, not a span of 24 hours: 23:50 and 00:05 a quarter of an hour later are different
// days.
bool SameDay(const QDateTime& time, const QDateTime& now) { return time.date() == now.date(); }

QString DayAndClock(const QDateTime& time, const QDateTime& now)
{
    // The year appears when it differs, even a few minutes apart: 31 December 2026 seen on 1
    // January 2027 reads "31/12/2026".
    const QString day = time.date().year() == now.date().year() ? u"dd/MM"_qs : u"dd/MM/yyyy"_qs;
    return time.toString(day) + u" \u00E0 "_qs + ClockText(time);
}

// "14h20", "le 15/12 à 14h20"
QString ClockOrDay(const QDateTime& time, const QDateTime& now)
{
    return SameDay(time, now) ? ClockText(time) : u"le "_qs + DayAndClock(time, now);
}

// "Relevé de 14h20", "Relevé du 15/12 à 14h20", "Relevé de 01h00 (envoi à 01h25)"
QString ReadingOf(const ReadingStatus& status, const QDateTime& now)
{
    // The station's own time names the reading; the tick's time stands in when no record was read.
    const QDateTime& time = status.recordedAt.isValid() ? status.recordedAt : status.time;
    QString text =
        SameDay(time, now) ? u"Relev\u00E9 de "_qs + ClockText(time) : u"Relev\u00E9 du "_qs + DayAndClock(time, now);
    if (status.postedApart())
        text += u" (envoi "_qs + AtTime(status.time, now) + u')';
    return text;
}

QString LastReceivedText(const ReadingStatus& status, const QDateTime& now)
{
    if (!status.lastReceived.isValid())
        return QStringLiteral("Aucun relev\u00E9 re\u00E7u depuis le d\u00E9marrage.");
    return u"Dernier relev\u00E9 re\u00E7u : "_qs + ClockOrDay(status.lastReceived, now) + u'.';
}

QString NextTickText(const ReadingStatus& status, const QDateTime& now)
{
    // Without a valid next tick, as in the starting period, this reads "Prochain essai dans une
    // seconde."
    return (status.nextTick.isValid() ? u"Prochain envoi "_qs : u"Prochain essai "_qs) +
           NextTickWording(status.nextTick, now) + u'.';
}

QString WhatHappened(const ReadingStatus& status, const QDateTime& now)
{
    const QString reading = ReadingOf(status, now);
    switch (status.fate) {
    case Fate::Received:
        // The detail is empty when the channel gave no HTTP status; the brackets are then left
        // out.
        return reading + u" re\u00E7u par le serveur"_qs +
               (status.detail.isEmpty() ? u"."_qs : u" ("_qs + status.detail + u")."_qs);
    case Fate::NotReceived: return Sentence(reading + u" non re\u00E7u : "_qs + status.detail);
    case Fate::NotSent: return Sentence(reading + u" non envoy\u00E9 : "_qs + status.detail);
    case Fate::ChannelFailed:  // the channel's own words begin the line
        return status.detail.left(1).toUpper() + status.detail.mid(1) + u' ' + AtTime(status.time, now) + u'.';
    }
    return {};
}

}  // namespace

QString AtTime(const QDateTime& time, const QDateTime& now)
{
    // Differs from ClockOrDay in the "à" before a time of the same day, which suits a phrase such
    // as "envoi à 01h25".
    return SameDay(time, now) ? u"\u00E0 "_qs + ClockText(time) : u"le "_qs + DayAndClock(time, now);
}

QString WithinWording(std::chrono::milliseconds wait)
{
    // Rounds to the nearest second before choosing a unit: 59,600 ms becomes 60 s and reads "dans
    // 1 min", while zero or a negative wait reads "dans une seconde".
    const auto seconds = std::chrono::round<std::chrono::seconds>(wait).count();
    if (seconds <= 1)
        return QStringLiteral("dans une seconde");
    if (seconds < 60)
        return QStringLiteral("dans %1 secondes").arg(seconds);
    // Minutes are cut: 119 s still reads "dans 1 min".
    return QStringLiteral("dans %1 min").arg(seconds / 60);
}

QString NextTickWording(const QDateTime& nextTick, const QDateTime& now)
{
    return nextTick.isValid() ? AtTime(nextTick, now) : WithinWording(std::chrono::seconds(1));
}

QString Sentence(QString text)
{
    // A cause that already ends with a full stop does not get a second one.
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

// The phrases start in lower case and carry no full stop, since they follow a colon in the status
// line and in the journal. Accepted has no cause, hence the empty text.
QString CauseOf(const PostOutcome& outcome)
{
    using Ending = PostOutcome::Ending;
    switch (outcome.ending) {
    case Ending::Accepted: return {};
    case Ending::RefusedByServer: return u"le serveur a r\u00E9pondu "_qs + QString::number(outcome.httpStatus);
    case Ending::ServerUnreachable: return QStringLiteral("serveur injoignable");
    case Ending::UnknownServer: return QStringLiteral("adresse du serveur inconnue");
    case Ending::CertificateRefused: return QStringLiteral("certificat du serveur refus\u00E9");
    case Ending::NoAnswer: return QStringLiteral("pas de r\u00E9ponse du serveur");
    case Ending::Redirected:
        return u"le serveur a redirig\u00E9 vers "_qs + outcome.redirectedTo.toString() +
               u" (corrigez adresse dans ventorel.ini)"_qs;
    case Ending::ChannelFailed: return outcome.cause;
    }
    return {};
}

QString CauseOf(const NoRequest& none, const StationSettings& settings)
{
    switch (none.reason) {
    case NoRequest::Reason::NoAddress:
        // Tells a file still to be created from one that lacks an address.
        return (settings.fileMissing ? u"aucun fichier de r\u00E9glages "_qs : u"aucune adresse de serveur dans "_qs) +
               QFile::decodeName(settings.settingsPath.c_str());
    case NoRequest::Reason::NotAnHttpAddress: return QStringLiteral("adresse de serveur non valide dans ventorel.ini");
    case NoRequest::Reason::SettingsUnreadable:
        return u"ventorel.ini illisible ("_qs + FromWindows1252(settings.readError) + u')';
    case NoRequest::Reason::CertificateUnreadable:
        return QStringLiteral("certificat= de ventorel.ini illisible (64 chiffres hexad\u00E9cimaux attendus)");
    }
    return {};
}

// A reading of 14:20 lost to an unreachable server gives "Relevé de 14h20 non reçu : serveur
// injoignable. Dernier relevé reçu : 14h00. Prochain envoi à 14h40."
QString StatusLineText(const ReadingStatus& status, const QDateTime& now)
{
    QString text = WhatHappened(status, now);
    if (status.silentSince.isValid())
        text += u" La station n'a rien \u00E9crit depuis "_qs + ClockOrDay(status.silentSince, now) + u'.';
    // Left out after a success, whose first sentence already names the reading received.
    if (status.isFailure())
        text += u' ' + LastReceivedText(status, now);
    text += u' ' + NextTickText(status, now);
    // Troubles are added as they stand, so each must come as a whole sentence.
    for (const QString& trouble : status.remoteTroubles)
        text += u' ' + trouble;
    return text;
}

}  // namespace ventorel
