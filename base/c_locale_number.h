#pragma once

#include <string>

namespace ventorel {

// The number that `text` spells in the C locale's form ("-12.5", "1e-3"),
// whatever locale Qt has set from the environment: overflow gives a signed
// HUGE_VAL, underflow a value at or near 0, a text with no number 0. Throws
// FileError (not enough memory) when the C locale cannot be made.
double CLocaleNumber(const std::string& text);

}  // namespace ventorel
