#pragma once

#include <stdexcept>
#include <string>

namespace ventorel {

// The one exception of file operations: a numeric code in the station
// software's numbering and its French text, both shown to the user.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int code);
    int code() const noexcept { return code_; }

private:
    int code_;
};

namespace InOutCode {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int SharingViolation = 32;
inline constexpr int ReadPastEnd = 100;
inline constexpr int DiskFull = 112;
inline constexpr int DeviceError = 1117;
}  // namespace InOutCode

// Windows-1252 text of an error code ("Fichier introuvable", "Erreur E/S 32").
std::string InOutErrorText(int code);

// The code for an errno left by an operation on `path`. A missing file whose
// folder is missing too counts as a bad path, as on the station's platform.
int InOutCodeFromErrno(int error, const std::string& path);

[[noreturn]] void ThrowInOutErrorFromErrno(int error, const std::string& path);

}  // namespace ventorel
