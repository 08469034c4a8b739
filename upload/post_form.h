#pragma once

#include <string>

class QWebEngineView;

namespace ventorel {

// Hands a form post to the browser pane, which shows the reply: method POST,
// exactly the body's bytes, and "Content-Type: application/x-www-form-urlencoded".
// `url` is Windows-1252 bytes, read as an address by QUrl, which sends it in
// its encoded form: a character outside ASCII goes as UTF-8 percent-escapes
// in the path ("é" as "%C3%A9") and as punycode in the host; escapes already
// there stay as written. No waiting, no result, no retry: network failures
// show only in the pane.
void PostForm(QWebEngineView& pane, const std::string& url, const std::string& body);

}  // namespace ventorel
