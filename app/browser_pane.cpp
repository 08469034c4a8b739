#include "app/browser_pane.h"

#include <QAction>
#include <QMenu>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace ventorel {

namespace {

class ReplyPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool) override
    {
        // Whatever asks for them: the engine's keys, the mouse's side buttons.
        return type != NavigationTypeReload && type != NavigationTypeBackForward;
    }
};

void ShowReadingMenu(QWebEngineView& pane, QPoint at)
{
    auto* menu = new QMenu(&pane);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(pane.pageAction(QWebEnginePage::Copy));
    menu->addAction(pane.pageAction(QWebEnginePage::SelectAll));
    menu->popup(pane.mapToGlobal(at));
}

}  // namespace

void SetUpBrowserPane(QWebEngineView& pane)
{
    pane.setPage(new ReplyPage(&pane));
    // The engine has no French catalogue on Debian 12: the menu speaks the
    // program's language, as its buttons do.
    pane.pageAction(QWebEnginePage::Copy)->setText(QStringLiteral("Copier"));
    pane.pageAction(QWebEnginePage::SelectAll)->setText(u"Tout s\u00E9lectionner"_qs);
    pane.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&pane, &QWidget::customContextMenuRequested, &pane,
                     [&pane](QPoint at) { ShowReadingMenu(pane, at); });
}

}  // namespace ventorel
