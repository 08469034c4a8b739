#include "base/held_folder.h"

#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace ventorel {

namespace {

// The kernel's name for an open folder, or nothing once it has been removed.
std::string CurrentPathOf(int descriptor)
{
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target);
    if (size <= 0 || static_cast<std::size_t>(size) == sizeof target)
        return {};
    const std::string path(target, static_cast<std::size_t>(size));
    if (path.front() != '/' || path.ends_with(" (deleted)"))
        return {};
    return path.ends_with('/') ? path : path + '/';
}

}  // namespace

HeldFolder::HeldFolder(std::string path) : lastKnown_(std::move(path)) { holdIfThere(); }

HeldFolder::~HeldFolder()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void HeldFolder::holdIfThere()
{
    descriptor_ = ::open(lastKnown_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ >= 0)
        follow();
}

bool HeldFolder::follow()
{
    std::string now = CurrentPathOf(descriptor_);
    if (now.empty())
        return false;
    lastKnown_ = std::move(now);
    return true;
}

std::string HeldFolder::path()
{
    // Removed: a folder made again in its place (restored, say) is the one to follow.
    if (descriptor_ >= 0 && !follow()) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (descriptor_ < 0)
        holdIfThere();
    return lastKnown_;
}

}  // namespace ventorel
