#pragma once

#include <QString>
#include <string>

namespace ventorel {

// What the first start came to.
struct StationChoice {
    std::string folder;   // the station's, ending with "/"; empty when there is none to relay
    bool failed = false;  // rather than cancelled: said already, with what to do next
};

// The first start of a program installed with no station beside it (from a
// package, in /usr/bin): asks, in French, for the station's folder, and
// says before anything is written when it holds no history file; when it
// holds no ventorel.ini, asks for the server's address, again until it is
// an http:// or https:// one, and writes one there from the example
// (readable by its owner only); then whether to start the relay at every
// login too. The station's own menu entry, and its start at login when
// asked, are written by `enableCommand` (ventorel-enable), so that the next
// start comes from that entry.
StationChoice ChooseStation(const QString& enableCommand);

}  // namespace ventorel
