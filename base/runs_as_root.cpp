/*
 * Judges by the effective user id, not the real one.
 */
#include "base/runs_as_root.h"

#include <unistd.h>

namespace ventorel {

bool RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace ventorel
