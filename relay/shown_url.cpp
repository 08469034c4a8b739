#include "relay/shown_url.h"

#include <QStringList>
#include <QUrl>

namespace ventorel {

namespace {

constexpr QChar Ellipsis(0x2026);

// Up to "://", or nothing when there is no scheme to be sure of.
QString SchemeOf(const QString& url)
{
    const qsizetype end = url.indexOf(u"://"_qs);
    const QString scheme = url.left(std::max<qsizetype>(end, 0));
    // A scheme is ASCII: anything else before "://" may be anybody's text.
    const bool plain = !scheme.isEmpty() && std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
        return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
    });
    return plain ? scheme + u"://"_qs : QString();
}

}  // namespace

QString CheckUrlShown(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = SchemeOf(url);
    if (!parsed.isValid() || scheme.isEmpty() || parsed.host().isEmpty())
        return scheme + Ellipsis;
    const QUrl shown =
        parsed.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return shown.toString(QUrl::FullyEncoded) + u'/' + Ellipsis;
}

QString AlertUrlsShown(const QString& urls)
{
    QStringList shown;
    for (const QString& url : urls.split(u' ', Qt::SkipEmptyParts))
        shown << SchemeOf(url) + Ellipsis;
    return shown.join(u", "_qs);
}

}  // namespace ventorel
