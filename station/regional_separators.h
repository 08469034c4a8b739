#pragma once

class QLocale;

namespace ventorel {

// The user's decimal and date separators as single Windows-1252 bytes: the
// only regional settings the cell texts depend on.
struct RegionalSeparators {
    char decimal = '.';
    char date = '/';

    bool operator==(const RegionalSeparators&) const = default;
};

// Decimal: the locale's decimal point. Date: the first character of its
// short date format that is not a letter, white space or an invisible
// format mark. Either falls back to "." or "/" when it is not one byte.
RegionalSeparators SeparatorsOf(const QLocale& locale);

}  // namespace ventorel
