/*
 * Turns an errno into a numbered code and the code into its French text. FromErrno chooses the
 * code, with a look at the disk for ENOENT, and the constructor chooses the text.
 */
#include "base/file_error.h"

#include <cerrno>
#include <sys/stat.h>

namespace ventorel {

namespace {

std::string FileErrorText(int code)
{
    // Each escape stands for one Windows-1252 byte. A hex escape takes in every hex digit after
    // it, so a following digit or letter from a to f needs a split literal.
    switch (code) {
    case 2: return "Fichier introuvable";
    case 3: return "Nom de fichier incorrect";
    case 4: return "Trop de fichiers ouverts";
    case 5: return "Acc\xE8s au fichier refus\xE9";
    case 100: return "Lecture au-del\xE0 de la fin de fichier";
    case 101: return "Disque plein";
    case 106: return "Saisie num\xE9rique incorrecte";
    default: return "Erreur E/S " + std::to_string(code);
    }
}

bool FolderExists(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return true;  // relative to the current directory, which exists
    // For "/x.ini" the part before the slash is empty, so the root is named outright.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int FileErrorCodeFromErrno(int error, const std::string& path)
{
    using namespace FileErrorCode;
    switch (error) {
    // ENOENT does not tell which part is missing: for /a/b/c.ini, a missing file gives 2, a
    // missing /a/b gives 3.
    case ENOENT: return FolderExists(path) ? FileNotFound : PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFound;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENXIO:
    case ENODEV: return AccessDenied;
    case ENOMEM: return NotEnoughMemory;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: return SharingViolation;  // a lease or lock another process holds
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DiskFull;
    default: return DeviceError;
    }
}

}  // namespace

FileError::FileError(int code) : std::runtime_error(FileErrorText(code)), code_(code) {}

FileError FileError::FromErrno(int error, const std::string& path)
{
    return FileError(FileErrorCodeFromErrno(error, path));
}

}  // namespace ventorel
