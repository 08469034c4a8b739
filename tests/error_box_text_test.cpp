/*
 * Checks the two texts of the error box: the message, which may gain a full stop, and the title,
 * which is made from the path of the executable.
 */
#include "app/error_box_text.h"

#include <QString>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(ErrorText, AddsAFullStopOnlyAfterABytePastIt)
{
    // Only the last byte counts, compared as unsigned: "?" is 0x3F, above the 0x2E of ".", and
    // gains a stop, while "-" is 0x2D and does not.
    const std::pair<std::string, std::string> cases[] = {
        {"Fichier introuvable", "Fichier introuvable."},
        {"Erreur E/S 32", "Erreur E/S 32."},
        {"Acc\xE8s au fichier refus\xE9", "Acc\xE8s au fichier refus\xE9."},  // 0xE9 is past "."
        {"Fini.", "Fini."},
        {"Vraiment?", "Vraiment?."},
        {"Liste,", "Liste,"},  // "," comes before "."
        {"Tiret-", "Tiret-"},
        {"Chemin/", "Chemin/."},
        {"", ""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(ErrorBoxText(message), text) << message;
}

TEST(ErrorText, TitleIsTheExecutableNameUpToItsFirstDot)
{
    // Letters after the first become lower case, accented ones too.
    const std::pair<QString, QString> cases[] = {
        {"/opt/station/ventorel", "ventorel"},
        {"/opt/station/Ventorel.bin.old", "Ventorel"},
        {"/opt/VENTOREL", "Ventorel"},
        {"/opt/\u00C9T\u00C9.x", "\u00C9t\u00E9"},
        {"ventorel", "ventorel"},
        {"/opt/.hidden", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ErrorBoxTitle(path), title) << path.toStdString();
}

}  // namespace
}  // namespace ventorel
