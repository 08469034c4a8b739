#pragma once

#include <stdexcept>
#include <string>

namespace ventorel {

// The codes of the station software's file-error numbering that a file
// operation here can end with. Codes 2 to 5 and 100 have French texts of
// their own; the others read "Erreur E/S" and the code ("Erreur E/S 112").
namespace FileErrorCode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotEnoughMemory = 8;
inline constexpr int SharingViolation = 32;
inline constexpr int ReadPastEnd = 100;
inline constexpr int DiskFull = 112;
inline constexpr int DeviceError = 1117;  // any other failure of the device or the system
}  // namespace FileErrorCode

// The one exception of file operations: a code of that numbering and its
// Windows-1252 text ("Fichier introuvable", "Erreur E/S 32"), both shown to
// the user.
class FileError : public std::runtime_error {
public:
    explicit FileError(int code);

    // The error for an errno left by an operation on `path`. A missing file
    // whose folder is missing too is a bad path, as on the station's
    // platform; an errno with no closer match is a device error, never a raw
    // Linux number.
    static FileError FromErrno(int error, const std::string& path);

    int code() const noexcept { return code_; }

private:
    int code_;
};

}  // namespace ventorel
