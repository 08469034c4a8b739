/*
 * Builds the French HTML pages that stand in for a server reply in the browser pane. Each public
 * function composes its paragraphs from the settings or the outcome it is given, then passes them
 * with a title to one shared template. Loading the returned text is left to the caller.
 */
#include "app/pane_pages.h"

#include "app/engine_failures.h"
#include "relay/reading_status.h"

#include <QFile>

namespace ventorel {

namespace {

// The title is escaped here, but the body goes in as markup, so callers first escape what they
// take from settings or an outcome. One arg call fills both markers in a single pass: a sequence
// such as %20 within the body is not taken for a marker.
QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h3>%1</h3>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

}  // namespace

QString NoRequestPage(const NoRequest& none, const StationSettings& settings)
{
    const QString settingsFile = QFile::decodeName(QByteArray::fromStdString(settings.settingsPath));
    return Page(QStringLiteral("Relev\u00E9s non envoy\u00E9s"),
                QStringLiteral("<p>Rien n\u2019est envoy\u00E9 au serveur : %1</p>"
                               "<p>Adresse utilis\u00E9e : <code>%2</code></p>"
                               "<p>Indiquez l\u2019adresse du serveur, par exemple "
                               "<code>adresse=https://meteo.example.org</code>, et l\u2019empreinte de son "
                               "certificat s\u2019il le faut, dans la section <code>[serveur]</code> du fichier "
                               "<code>%3</code> : il est relu au prochain relev\u00E9, sans rien relancer.</p>")
                    .arg(Sentence(CauseOf(none, settings)).toHtmlEscaped(), none.url.toHtmlEscaped(),
                         settingsFile.toHtmlEscaped()));
}

QString FailedPostPage(const PostOutcome& outcome, const QDateTime& nextTick, const QDateTime& now)
{
    // No full stop here: one page goes on after a comma, the other adds the stop itself.
    const QString goesOn =
        QStringLiteral("Le relais continue : le prochain relev\u00E9 part %1").arg(NextTickWording(nextTick, now));
    if (outcome.cause == EngineStopped().cause)
        return Page(QStringLiteral("Le moteur du navigateur s\u2019est arr\u00EAt\u00E9"),
                    QStringLiteral("<p>La page de la r\u00E9ponse du serveur ne peut plus \u00EAtre affich\u00E9e. "
                                   "%1, et un nouveau moteur affichera la r\u00E9ponse.</p>")
                        .arg(goesOn));
    return Page(QStringLiteral("Rien n\u2019est arriv\u00E9 au serveur"),
                QStringLiteral("<p>L\u2019envoi n\u2019a pas abouti : %1</p><p>%2.</p>")
                    .arg(Sentence(CauseOf(outcome)).toHtmlEscaped(), goesOn));
}

}  // namespace ventorel
