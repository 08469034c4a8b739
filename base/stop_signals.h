#pragma once

namespace ventorel {

// SIGTERM and SIGINT, the service manager's and the terminal's ways of
// asking a program to stop, taken from their default action (which ends the
// process at once) and made readable from a descriptor instead, so that the
// event loop can stop in order. Call it first thing, before any thread starts:
// threads take the blocked signals from the thread that starts them.
// Returns the descriptor, or -1 with errno set.
int StopSignalsDescriptor();

// Takes a pending stop signal off the descriptor.
void TakeStopSignal(int descriptor);

}  // namespace ventorel
