/*
 * Turns a failed file operation's errno into a numeric code, and that code into the French text
 * carried by the exception. ThrowInOutErrorFromErrno runs the whole chain; the EInOutError
 * constructor does the text step alone for callers that already have a code.
 */
#include "in_out_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace ventorel {

EInOutError::EInOutError(int code) : std::runtime_error(InOutErrorText(code)), code_(code) {}

std::string InOutErrorText(int code)
{
    switch (code) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    // A hex escape takes in every hex digit after it, so a letter from a to f right after an
    // accent would need a split literal.
    case 5: return "Acc\xE8s au fichier refus\xE9";
    case 100: return "Lecture au-del\xE0 de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie num\xE9rique incorrecte";
    default: return "Erreur E/S " + std::to_string(code);
    }
}

namespace {

bool FolderExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;  // relative to the current directory, which exists
    // For "/x.csv" the part before the slash is empty, so the root is named outright.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    // A folder that stat cannot examine counts as missing too.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int InOutCodeFromErrno(int error, const std::string& path)
{
    switch (error) {
    // With "/a/b.csv" missing, the code is 2 when /a is a folder and 3 when it is not.
    case ENOENT: return FolderExists(path) ? InOutCode::FileNotFound : InOutCode::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return InOutCode::PathNotFound;
    case EMFILE:
    case ENFILE: return InOutCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return InOutCode::AccessDenied;
    case ETXTBSY:
    case EBUSY: return InOutCode::SharingViolation;
    case ENOSPC:
    case EDQUOT: return InOutCode::DiskFull;
    case EIO: return InOutCode::DeviceError;
    // Passed through unchanged: EINVAL (22) reads "Erreur E/S 22".
    default: return error;
    }
}

void ThrowInOutErrorFromErrno(int error, const std::string& path)
{
    throw EInOutError(InOutCodeFromErrno(error, path));
}

}  // namespace ventorel
