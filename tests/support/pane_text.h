#pragma once

#include <QString>

class QWebEngineView;

namespace ventorel::test {

// The text of the page the pane shows, once the engine has given it.
QString PlainTextOf(QWebEngineView& pane);

}  // namespace ventorel::test
