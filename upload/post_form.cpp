#include "post_form.h"

#include "app/web_browser.h"
#include "app/windows1252.h"

namespace ventorel {

QWebEngineHttpRequest FormPostRequest(const std::string& url, const std::string& body)
{
    QWebEngineHttpRequest request(QUrl(FromWindows1252(url)), QWebEngineHttpRequest::Post);
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    return request;
}

void PostForm(TWebBrowser& browser, const std::string& url, const std::string& body)
{
    browser.load(FormPostRequest(url, body));
}

}  // namespace ventorel
