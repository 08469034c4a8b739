#pragma once

#include <string>

class QWebEngineView;

namespace ventorel {

// Hands a form post to the browser pane, which shows the reply: method POST,
// exactly the body's bytes, and "Content-Type: application/x-www-form-urlencoded".
// `url` is Windows-1252 bytes, used as the address unchanged. No waiting, no
// result, no retry: network failures show only in the pane.
void PostForm(QWebEngineView& pane, const std::string& url, const std::string& body);

}  // namespace ventorel
