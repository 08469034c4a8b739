/*
 * Checks how an error reaches the user: InOutCodeFromErrno turns errno and a path into a code,
 * EInOutError gives the code its French text, and ErrorBoxText and ErrorBoxTitle shape what the
 * box shows. The tests call each step on its own.
 */
#include "app/error_text.h"
#include "app/in_out_error.h"
#include "support/test_files.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(ErrorText, AddsAFullStopOnlyAfterABytePastIt)
{
    // A digit or a slash lies past "." and gains a stop, though a slash is punctuation. An empty
    // message has no last byte and stays empty.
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
    // The folders are cut off first, then everything from the first dot on, so a name that begins
    // with a dot leaves an empty title.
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

TEST(InOutError, CarriesTheCodeAndItsFrenchText)
{
    // Codes without a text of their own, such as 32 and 112, get a general message that ends in
    // the number.
    const std::pair<int, std::string> cases[] = {
        {2, "Fichier introuvable"},
        {3, "Nom de fichier incorrect"},
        {4, "Trop de fichiers ouverts"},
        {5, "Acc\xE8s au fichier refus\xE9"},
        {100, "Lecture au-del\xE0 de la fin de fichier"},
        {101, "Disque plein"},
        {106, "Saisie num\xE9rique incorrecte"},
        {32, "Erreur E/S 32"},
        {112, "Erreur E/S 112"},
    };
    for (const auto& [code, text] : cases) {
        const EInOutError error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.what(), text);
    }
}

TEST(InOutError, MapsErrnoToTheCodesOfTheStationsPlatform)
{
    test::TempFolder folder;
    const std::string inFolder = folder.file("x");
    const std::string inMissingFolder = folder.file("missing/x");
    // ENOENT alone depends on the path: it gives 2 when the folder exists and only the file is
    // missing, and 3 when the folder is missing too. A path without a folder part counts as the
    // first case. EXDEV shows that an errno with no mapping is passed on unchanged.
    const std::tuple<int, std::string, int> cases[] = {
        {ENOENT, inFolder, 2},     {ENOENT, inMissingFolder, 3}, {ENOENT, "relative", 2},
        {ENOTDIR, inFolder, 3},    {ENAMETOOLONG, inFolder, 3},  {ELOOP, inFolder, 3},
        {EMFILE, inFolder, 4},     {ENFILE, inFolder, 4},        {EACCES, inFolder, 5},
        {EPERM, inFolder, 5},      {EROFS, inFolder, 5},         {EISDIR, inFolder, 5},
        {ETXTBSY, inFolder, 32},   {EBUSY, inFolder, 32},        {ENOSPC, inFolder, 112},
        {EDQUOT, inFolder, 112},   {EIO, inFolder, 1117},        {EXDEV, inFolder, EXDEV},
    };
    for (const auto& [error, path, code] : cases)
        EXPECT_EQ(InOutCodeFromErrno(error, path), code) << "errno " << error << " on " << path;
}

}  // namespace
}  // namespace ventorel
