#include "app/pane_pages.h"

#include "base/windows1252.h"

#include <QFile>

namespace ventorel {

namespace {

QString Page(const QString& title, const QString& body)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h3>%1</h3>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

}  // namespace

QString NoRequestPage(const NoRequest& none, const StationSettings& settings)
{
    QString title = QStringLiteral("Aucun serveur configur\u00E9");
    QString why = QStringLiteral("aucune adresse de serveur n\u2019est configur\u00E9e.");
    if (none.reason == NoRequest::Reason::SettingsUnreadable) {
        title = FromWindows1252(settings.readError);
        why = QStringLiteral("le fichier des r\u00E9glages ne peut pas \u00EAtre lu.");
    } else if (none.reason == NoRequest::Reason::CertificateUnreadable) {
        title = QStringLiteral("Certificat illisible");
        why = QStringLiteral("certificat= n\u2019est pas l\u2019empreinte SHA-256 d\u2019un certificat "
                             "(64 chiffres hexad\u00E9cimaux, avec ou sans les deux-points).");
    } else if (none.reason == NoRequest::Reason::NotAnHttpAddress) {
        title = QStringLiteral("Adresse de serveur non valide");
        why = QStringLiteral("l\u2019adresse du serveur n\u2019est pas une adresse http:// ou https:// compl\u00E8te.");
    }
    const QString settingsFile = QFile::decodeName(QByteArray::fromStdString(settings.settingsPath));
    return Page(title,
                QStringLiteral("<p>Rien n\u2019est envoy\u00E9 au serveur : %1</p>"
                               "<p>Adresse utilis\u00E9e : <code>%2</code></p>"
                               "<p>Indiquez l\u2019adresse du serveur, par exemple "
                               "<code>adresse=https://meteo.example.org</code>, dans la section "
                               "<code>[serveur]</code> du fichier <code>%3</code>, puis relancez le programme.</p>")
                    .arg(why, none.url.toHtmlEscaped(), settingsFile.toHtmlEscaped()));
}

QString EngineStoppedPage(const QDateTime& nextTick)
{
    const QString next = nextTick.isValid() ? nextTick.toString(QStringLiteral("'le' dd/MM '\u00E0' HH'h'mm"))
                                            : QStringLiteral("dans une seconde");
    return Page(QStringLiteral("Le moteur du navigateur s\u2019est arr\u00EAt\u00E9"),
                QStringLiteral("<p>La page de la r\u00E9ponse du serveur ne peut plus \u00EAtre affich\u00E9e. "
                               "Le relais continue : le prochain relev\u00E9 part %1, et un nouveau moteur "
                               "affichera la r\u00E9ponse.</p>")
                    .arg(next));
}

}  // namespace ventorel
