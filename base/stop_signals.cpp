/*
 * Blocks both signals before opening the signalfd: unblocked, they would still take their default
 * action.
 */
#include "base/stop_signals.h"

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace ventorel {

int StopSignalsDescriptor()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    if (::sigprocmask(SIG_BLOCK, &stop, nullptr) != 0)
        return -1;
    return ::signalfd(-1, &stop, SFD_CLOEXEC | SFD_NONBLOCK);
}

void TakeStopSignal(int descriptor)
{
    signalfd_siginfo taken{};
    // The descriptor does not block, so the loop ends once nothing is pending.
    while (::read(descriptor, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken)) {}
}

}  // namespace ventorel
