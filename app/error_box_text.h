#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ventorel {

// The error box's text: the message, with "." added when it is not empty and
// its last byte comes after "." in the code page ("Fichier introuvable.").
std::string ErrorBoxText(std::string_view message);

// The error box's title: the executable's file name without its folder and
// without everything from its first ".", lower case after the first character.
QString ErrorBoxTitle(const QString& executablePath);

}  // namespace ventorel
