#pragma once

#include <QWebEngineHttpRequest>
#include <string>

namespace ventorel {

class TWebBrowser;

// The request of a form post: method POST, exactly the body's bytes, and
// "Content-Type: application/x-www-form-urlencoded". `url` is Windows-1252
// bytes, used as the address unchanged.
QWebEngineHttpRequest FormPostRequest(const std::string& url, const std::string& body);

// Hands the post to the browser pane, which shows the reply. No waiting, no
// result, no retry: network failures show only in the pane.
void PostForm(TWebBrowser& browser, const std::string& url, const std::string& body);

}  // namespace ventorel
