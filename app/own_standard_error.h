#pragma once

#include "relay/standard_error.h"

namespace ventorel {

// The window program's standard error, which systemd's journal reads when a
// desktop session under systemd started it.
LineStream OwnStandardError();

}  // namespace ventorel
