#pragma once

#include "test_files.h"

#include <string>
#include <vector>

namespace ventorel::test {

// A launcher, the command to put before a program, that runs it in a
// private mount namespace of its own once `mounts` (shell commands) are
// done there: nothing outside it sees them. Needs root.
std::vector<std::string> InPrivateMountNamespace(const std::string& mounts);

// The mounts by which names are asked of 127.0.0.1 alone, where nothing
// answers, so that no query leaves the machine; their files in `folder`.
std::string NamesAskedOfLoopbackOnly(const TempFolder& folder);

}  // namespace ventorel::test
