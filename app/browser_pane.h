#pragma once

class QWebEngineView;

namespace ventorel {

// The browser pane shows the server's replies and lets the user read them:
// its context menu holds only "Copier" and "Tout sélectionner", and nothing
// in it reloads, goes back or forward, since each of those would post a form
// again. A link in a reply page may still be followed.
void SetUpBrowserPane(QWebEngineView& pane);

}  // namespace ventorel
