/*
 * Sets mode 0600 on an open handle; file systems without modes still succeed.
 */
#include "platform/core/FileMode.h"

#include <cerrno>
#include <sys/stat.h>

bool MakeOwnerOnly(int Handle)
{
    if (::fchmod(Handle, S_IRUSR | S_IWUSR) == 0)
        return true;
    return errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM;
}
