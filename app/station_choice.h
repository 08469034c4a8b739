#pragma once

#include <QString>
#include <optional>
#include <string>

namespace ventorel {

// The first start of a program installed with no station beside it (from a
// package, in /usr/bin): asks, in French, for the station's folder; when it
// holds no ventorel.ini, for the server's address, and writes one there from
// the example (readable by its owner only); then whether to start the relay
// at every login. The station's own menu entry, and its start at login when
// asked, are written by `enableCommand` (ventorel-enable), so that the next
// start comes from that entry. Nothing when the owner cancels. The folder
// ends with "/".
std::optional<std::string> ChooseStation(const QString& enableCommand);

}  // namespace ventorel
