/*
 * Checks a FileError from both ends: a code gives its French text, and an errno with the path it
 * concerns gives a code. The second table builds on the first, as the text of each converted error
 * is compared with that of a FileError made directly from the expected code. The cases are rows of
 * a table, so a new one needs no new code.
 */
#include "base/file_error.h"
#include "support/test_files.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(FileError, CarriesTheCodeAndItsFrenchText)
{
    // The accents are single Latin-1 bytes, not UTF-8. Codes without a wording, such as 32, show
    // their number.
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
        const FileError error(code);
        EXPECT_EQ(error.code(), code);
        EXPECT_EQ(error.what(), text);
    }
}

TEST(FileError, MapsEveryErrnoOfAFileOperationToOneNumbering)
{
    test::TempFolder folder;
    const std::string inFolder = folder.file("x");
    // This folder is never created: ENOENT gives 3 when the folder is missing and 2 when only the
    // file is.
    const std::string inMissingFolder = folder.file("missing/x");
    const std::tuple<int, std::string, int> cases[] = {
        {ENOENT, inFolder, 2},       {ENOENT, inMissingFolder, 3}, {ENOENT, "relative", 2}, {ENOTDIR, inFolder, 3},
        {ENAMETOOLONG, inFolder, 3}, {ELOOP, inFolder, 3},         {EMFILE, inFolder, 4},   {ENFILE, inFolder, 4},
        {EACCES, inFolder, 5},       {EPERM, inFolder, 5},         {EROFS, inFolder, 5},    {EISDIR, inFolder, 5},
        {ENXIO, inFolder, 5},        {ENODEV, inFolder, 5},        {ENOMEM, inFolder, 8},   {ETXTBSY, inFolder, 32},
        {EBUSY, inFolder, 32},       {EWOULDBLOCK, inFolder, 32},  {ENOSPC, inFolder, 112}, {EDQUOT, inFolder, 112},
        {EFBIG, inFolder, 112},      {EIO, inFolder, 1117},        {EPIPE, inFolder, 1117}, {EOVERFLOW, inFolder, 1117},
        {EINVAL, inFolder, 1117},    {EXDEV, inFolder, 1117},      {0, inFolder, 1117},
    };
    for (const auto& [error, path, code] : cases) {
        const FileError fromErrno = FileError::FromErrno(error, path);
        EXPECT_EQ(fromErrno.code(), code) << "errno " << error << " on " << path;
        EXPECT_STREQ(fromErrno.what(), FileError(code).what());
    }
}

}  // namespace
}  // namespace ventorel
