#pragma once

namespace ventorel {

// Whether the program runs with the root user's rights.
bool RunsAsRoot();

}  // namespace ventorel
