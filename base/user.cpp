/*
 * Root is effective user id 0, whoever started the process.
 */
#include "base/user.h"

#include <unistd.h>

namespace ventorel {

bool RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace ventorel
