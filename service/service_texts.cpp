/*
 * Composes the French sentences that the service writes to its journal and gives to systemd as its
 * status. The lines about a missing or moved folder end with a command for the owner to paste, so
 * the folder in it passes through ShellWord, while the folder in the sentence itself is shown
 * unquoted.
 */
#include "service/service_texts.h"

#include "base/windows1252.h"
#include "relay/reading_status.h"
#include "station/regional_separators.h"

#include <QFile>
#include <QLocale>
#include <algorithm>

namespace ventorel {

namespace {

// A folder as the owner writes it, without the final "/".
QString Shown(QString folder)
{
    // The size test keeps the root folder "/" whole, while "/srv/st/" becomes "/srv/st".
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// `word` as a shell reads it back once pasted: as it is when nothing in it
// is special to the shell, otherwise between single quotes.
QString ShellWord(const QString& word)
{
    // An empty word is not plain, since a shell would drop it unquoted. "/srv/st" passes as it is;
    // the space in "/srv/my st" calls for quotes.
    const bool plain = !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringView(u"/._-+,:@%=").contains(c);
    });
    if (plain)
        return word;
    // A single quote cannot stand between single quotes, so each one closes them, adds an escaped
    // quote and opens them again: l'eau becomes 'l'\''eau'.
    return u'\'' + QString(word).replace(u"'"_qs, u"'\\''"_qs) + u'\'';
}

// How the owner points the service at a station's folder that has moved.
QString MoveCommand(const QString& folder) { return u"ventorel-service-enable "_qs + ShellWord(folder); }

}  // namespace

QString StartLine(const std::string& folder, const StationSettings& settings)
{
    // Taken from the system's locale, not from the station's settings.
    const RegionalSeparators separators = SeparatorsOf(QLocale::system());
    const QString address =
        settings.serverAddress.empty() ? QStringLiteral("aucun") : FromWindows1252(settings.serverAddress);
    // All four texts go into a single arg() call, so a "%2" within a folder's name is not mistaken
    // for a place to fill.
    return QStringLiteral("dossier %1, serveur %2, d\u00E9cimale \u00AB %3 \u00BB, dates \u00AB %4 \u00BB.")
        .arg(QFile::decodeName(folder.c_str()), address, FromWindows1252(std::string(1, separators.decimal)),
             FromWindows1252(std::string(1, separators.date)));
}

QString WaitingLine(const RelayLock::Holder& holder)
{
    using Kind = RelayLock::Holder::Kind;
    switch (holder.kind) {
    case Kind::Window:
        return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans la fen\u00EAtre de ventorel ; "
                              "ce service relaiera d\u00E8s qu'elle sera ferm\u00E9e.");
    case Kind::Service:
        return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans un autre ventorel-service (%1) ; "
                              "ce service relaiera d\u00E8s qu'il sera arr\u00EAt\u00E9.")
            .arg(holder.name);
    // A holder that did not say which program it is gets the general sentence after the switch.
    case Kind::Silent: break;
    }
    return QStringLiteral("Le relais de ce dossier tourne d\u00E9j\u00E0 dans une autre copie, qui ne r\u00E9pond "
                          "pas ; ce service relaiera d\u00E8s qu'elle sera arr\u00EAt\u00E9e.");
}

QString FolderGoneLine(const QString& folder)
{
    // The new place is not known here, so the owner has to replace NOUVEAU_DOSSIER; made of
    // letters and "_", it stays unquoted.
    return QStringLiteral("le dossier %1 est introuvable. Si la station a \u00E9t\u00E9 d\u00E9plac\u00E9e : %2")
        .arg(Shown(folder), MoveCommand(u"NOUVEAU_DOSSIER"_qs));
}

QString MovedLine(const QString& folder)
{
    // For "/srv/my st/" the sentence shows /srv/my st and the command '/srv/my st'. The final
    // slash is removed before quoting, as it would otherwise sit inside the quotes.
    return QStringLiteral("le dossier de la station est maintenant %1 ; pour que le service l'y retrouve "
                          "apr\u00E8s un red\u00E9marrage : %2")
        .arg(Shown(folder), MoveCommand(Shown(folder)));
}

QString StoppedText(const QDateTime& lastReceived, const QDateTime& now)
{
    // An invalid lastReceived means that no reading was received since the start, and it never
    // reaches AtTime.
    return u"Arr\u00EAt\u00E9 "_qs + AtTime(now, now) +
           (lastReceived.isValid() ? u" ; dernier relev\u00E9 re\u00E7u "_qs + AtTime(lastReceived, now)
                                   : u" ; aucun relev\u00E9 re\u00E7u depuis le d\u00E9marrage"_qs) +
           u'.';
}

}  // namespace ventorel
