/*
 * Shapes a message and an executable path into the error box's text and title.
 */
#include "app/error_box_text.h"

namespace ventorel {

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Compared unsigned, so an accented last byte such as 0xE9 (233) exceeds "." (46) and gets its
    // full stop; "!" (33) does not.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

QString ErrorBoxTitle(const QString& executablePath)
{
    QString name = executablePath.mid(executablePath.lastIndexOf(u'/') + 1);
    if (const auto dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace ventorel
