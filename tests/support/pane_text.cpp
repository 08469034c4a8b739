#include "pane_text.h"

#include "wait_for.h"

#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <optional>

namespace ventorel::test {

QString PlainTextOf(QWebEngineView& pane)
{
    // Shared, as the engine may answer after this has given up waiting.
    auto text = std::make_shared<std::optional<QString>>();
    pane.page()->toPlainText([text](const QString& plain) { *text = plain; });
    if (!WaitFor([&] { return text->has_value(); }, 10000))
        return QStringLiteral("(the engine gave no text)");
    return **text;
}

}  // namespace ventorel::test
