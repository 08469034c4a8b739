/*
 * Reduces a Qt locale to two single-byte separators, passing each text it finds through one filter
 * that puts a fixed character in place of what is not a single convertible character.
 */
#include "station/regional_separators.h"

#include "base/windows1252.h"

#include <QLocale>

namespace ventorel {

namespace {

char SingleByteOr(const QString& text, char fallback)
{
    if (text.size() != 1)
        return fallback;
    return ToWindows1252(text.front()).value_or(fallback);
}

QString DateSeparatorIn(const QString& format)
{
    // "dd.MM.yyyy" gives "."; a format with no separator gives an empty text, hence the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c.category() != QChar::Other_Format)
            return QString(c);
    }
    return {};
}

}  // namespace

RegionalSeparators SeparatorsOf(const QLocale& locale)
{
    RegionalSeparators separators;
    separators.decimal = SingleByteOr(locale.decimalPoint(), '.');
    separators.date = SingleByteOr(DateSeparatorIn(locale.dateFormat(QLocale::ShortFormat)), '/');
    return separators;
}

}  // namespace ventorel
