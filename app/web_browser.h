#pragma once

#include <QWebEngineView>

namespace ventorel {

// The browser pane: a real browser engine view that starts with no document
// and shows whatever reply the posts of PostForm bring back.
class TWebBrowser : public QWebEngineView {
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;
};

}  // namespace ventorel
