#pragma once

#include <string>
#include <string_view>

namespace ventorel {

// Form-encodes one field value byte for byte as the server expects: the 72
// bytes A-Z a-z 0-9 * @ . _ - $ ! ' ( ) unchanged, the space as "+", every
// other byte as "%XX" in upper case. A zero byte ends the value. Library
// URL encoders keep other sets unchanged, so none of them will do.
std::string FormEncode(std::string_view value);

}  // namespace ventorel
