/*
 * Counts inotify's open events for one path, draining a descriptor each time WaitFor tests the
 * condition.
 */
#include "support/file_opens.h"

#include "support/wait_for.h"

#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace ventorel::test {

// Non-blocking, so that read() on an empty queue fails at once and the event loop keeps running.
FileOpens::FileOpens(const std::string& path) : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor_ < 0 || ::inotify_add_watch(descriptor_, path.c_str(), IN_OPEN) < 0)
        throw std::runtime_error("cannot watch the opens of " + path);
}

FileOpens::~FileOpens() { ::close(descriptor_); }

bool FileOpens::waitFor(int count, int timeoutMs)
{
    return WaitFor(
        [&] {
            alignas(inotify_event) char events[4096];
            // Events vary in length: each step passes the header and its `len` name bytes.
            for (ssize_t read; (read = ::read(descriptor_, events, sizeof events)) > 0;)
                for (ssize_t at = 0; at < read; at += static_cast<ssize_t>(sizeof(inotify_event)) +
                                                      reinterpret_cast<const inotify_event*>(events + at)->len)
                    ++opens_;
            // The total outlives the call: with one open counted, waitFor(2) needs one more.
            return opens_ >= count;
        },
        timeoutMs);
}

}  // namespace ventorel::test
