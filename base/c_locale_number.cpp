#include "base/c_locale_number.h"

#include "base/file_error.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>

namespace ventorel {

namespace {

locale_t NewCLocale()
{
    const locale_t locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    if (locale == locale_t{})
        throw FileError::FromErrno(errno, {});
    return locale;
}

}  // namespace

double CLocaleNumber(const std::string& text)
{
    // Made once and kept; a failure is tried again at the next call.
    static const locale_t cLocale = NewCLocale();
    return ::strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace ventorel
