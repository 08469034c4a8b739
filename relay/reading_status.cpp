#include "relay/reading_status.h"

#include "base/windows1252.h"

#include <QFile>

namespace ventorel {

namespace {

using Fate = ReadingStatus::Fate;

QString ClockText(const QDateTime& time) { return time.toString(QStringLiteral("HH'h'mm")); }

bool SameDay(const QDateTime& time, const QDateTime& now) { return time.date() == now.date(); }

QString DayAndClock(const QDateTime& time)
{
    return time.toString(QStringLiteral("dd/MM")) + u" \u00E0 "_qs + ClockText(time);
}

// "de 14h20", "du 15/12 à 14h20"
QString ReadingOf(const QDateTime& time, const QDateTime& now)
{
    return SameDay(time, now) ? u"de "_qs + ClockText(time) : u"du "_qs + DayAndClock(time);
}

QString LastReceivedText(const ReadingStatus& status, const QDateTime& now)
{
    if (!status.lastReceived.isValid())
        return QStringLiteral("Aucun relev\u00E9 re\u00E7u depuis le d\u00E9marrage.");
    const QString when = SameDay(status.lastReceived, now) ? ClockText(status.lastReceived)
                                                           : u"le "_qs + DayAndClock(status.lastReceived);
    return u"Dernier relev\u00E9 re\u00E7u : "_qs + when + u'.';
}

QString NextTickText(const ReadingStatus& status, const QDateTime& now)
{
    return (status.nextTick.isValid() ? u"Prochain envoi "_qs : u"Prochain essai "_qs) +
           NextTickWording(status.nextTick, now) + u'.';
}

QString WhatHappened(const ReadingStatus& status, const QDateTime& now)
{
    const QString reading = u"Relev\u00E9 "_qs + ReadingOf(status.time, now);
    switch (status.fate) {
    case Fate::Received:
        return reading + u" re\u00E7u par le serveur"_qs +
               (status.detail.isEmpty() ? u"."_qs : u" ("_qs + status.detail + u")."_qs);
    case Fate::NotReceived: return Sentence(reading + u" non re\u00E7u : "_qs + status.detail);
    case Fate::NotSent: return Sentence(reading + u" non envoy\u00E9 : "_qs + status.detail);
    case Fate::EngineStopped:
        return u"Le moteur du navigateur s'est arr\u00EAt\u00E9 "_qs + AtTime(status.time, now) + u'.';
    }
    return {};
}

}  // namespace

QString AtTime(const QDateTime& time, const QDateTime& now)
{
    return SameDay(time, now) ? u"\u00E0 "_qs + ClockText(time) : u"le "_qs + DayAndClock(time);
}

QString NextTickWording(const QDateTime& nextTick, const QDateTime& now)
{
    return nextTick.isValid() ? AtTime(nextTick, now) : QStringLiteral("dans une seconde");
}

QString Sentence(QString text)
{
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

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
    case Ending::EngineStopped: return QStringLiteral("le moteur du navigateur s'est arr\u00EAt\u00E9");
    case Ending::EngineCannotStart:
        return QStringLiteral("le moteur du navigateur ne red\u00E9marre plus, relancez le programme");
    }
    return {};
}

QString CauseOf(const NoRequest& none, const StationSettings& settings)
{
    switch (none.reason) {
    case NoRequest::Reason::NoAddress:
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

QString StatusLineText(const ReadingStatus& status, const QDateTime& now)
{
    QString text = WhatHappened(status, now);
    if (status.isFailure())
        text += u' ' + LastReceivedText(status, now);
    return text + u' ' + NextTickText(status, now);
}

}  // namespace ventorel
