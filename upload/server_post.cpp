/*
 * Decides between posting a form and explaining in the pane why nothing was sent. PostToServer
 * joins address and page path, tests the result with IsPostable, and then hands it either to
 * PostForm or to NoServerPage, so the pane gets new content either way.
 */
#include "upload/server_post.h"

#include "base/windows1252.h"
#include "upload/post_form.h"

#include <QFile>
#include <QUrl>
#include <QWebEngineView>

namespace ventorel {

namespace {

bool IsPostable(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString NoServerPage(const StationSettings& settings, const QString& url)
{
    QString title = QStringLiteral("Aucun serveur configur\u00E9");
    QString why = QStringLiteral("aucune adresse de serveur n\u2019est configur\u00E9e.");
    // A read error takes precedence over the address, since an unreadable settings file also
    // explains an empty one.
    if (!settings.readError.empty()) {
        title = FromWindows1252(settings.readError);
        why = QStringLiteral("le fichier des r\u00E9glages ne peut pas \u00EAtre lu.");
    } else if (!settings.serverAddress.empty()) {
        title = QStringLiteral("Adresse de serveur non valide");
        why = QStringLiteral("l\u2019adresse du serveur n\u2019est pas une adresse http:// ou https:// compl\u00E8te.");
    }
    const QString settingsFile = QFile::decodeName(QByteArray::fromStdString(settings.settingsPath));
    // The four texts go in through one arg call, which replaces all places in a single pass;
    // chained calls could mistake a "%2" inside the address for a place to fill.
    return QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h3>%1</h3><p>Rien n\u2019est envoy\u00E9 au serveur : %2</p>"
                          "<p>Adresse utilis\u00E9e : <code>%3</code></p>"
                          "<p>Indiquez l\u2019adresse du serveur, par exemple "
                          "<code>adresse=https://meteo.example.org</code>, dans la section "
                          "<code>[serveur]</code> du fichier <code>%4</code>, puis relancez le programme.</p>"
                          "</body></html>")
        .arg(title, why, url.toHtmlEscaped(), settingsFile.toHtmlEscaped());
}

}  // namespace

void PostToServer(QWebEngineView& pane, const StationSettings& settings, std::string_view pagePath,
                  const std::string& body)
{
    // Nothing is inserted between the two parts, so the page path must bring its own leading
    // slash.
    const std::string url = settings.serverAddress + std::string(pagePath);
    if (IsPostable(QUrl(FromWindows1252(url))))
        PostForm(pane, url, body);
    else
        pane.setHtml(NoServerPage(settings, FromWindows1252(url)));
}

}  // namespace ventorel
