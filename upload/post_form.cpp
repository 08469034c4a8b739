/*
 * Turns an address and a ready-encoded body into one browser request.
 */
#include "upload/post_form.h"

#include "base/windows1252.h"

#include <QWebEngineHttpRequest>
#include <QWebEngineView>

namespace ventorel {

void PostForm(QWebEngineView& pane, const std::string& url, const std::string& body)
{
    QWebEngineHttpRequest request(QUrl(FromWindows1252(url)), QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    // The explicit length keeps the body whole even if it holds a zero byte.
    request.setPostData(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    pane.load(request);
}

}  // namespace ventorel
