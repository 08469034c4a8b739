/*
 * Builds the command line and the shell mounts that let a test run a program with its own name
 * lookup files; the mounting happens when the launcher runs.
 */
#include "private_namespace.h"

namespace ventorel::test {

std::vector<std::string> InPrivateMountNamespace(const std::string& mounts)
{
    // The first word put after this list becomes the shell's $0. exec runs it in place of the
    // shell, so the process id stays the same, and && keeps it from starting when a mount fails.
    return {"unshare", "--mount", "--propagation", "private", "sh", "-c", mounts + " && exec \"$0\""};
}

std::string NamesAskedOfLoopbackOnly(const TempFolder& folder)
{
    WriteFileBytes(folder.file("resolv.conf"), "nameserver 127.0.0.1\n");
    WriteFileBytes(folder.file("nsswitch.conf"), "hosts: files dns\n");
    // The commands name files in `folder`, which must still exist when they run.
    return "mount --bind '" + folder.file("resolv.conf") + "' /etc/resolv.conf && mount --bind '" +
           folder.file("nsswitch.conf") + "' /etc/nsswitch.conf";
}

}  // namespace ventorel::test
