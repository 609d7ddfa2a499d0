/*
 * Takes the smallest bound the system reports; a failed call leaves the one found so far.
 */
#include "core/system/memory.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <limits>

namespace memoral {

qint64 MemoryForTheProgram()
{
    qint64 memory = std::numeric_limits<qint64>::max();
    struct sysinfo info
    {
    };
    if (::sysinfo(&info) == 0) {
        // Totals count units of mem_unit bytes: 4194304 units of 4096 make 16 GiB.
        memory = (qint64(info.totalram) + qint64(info.totalswap)) * qint64(info.mem_unit);
    }
    for (const int resource : { RLIMIT_AS, RLIMIT_DATA }) {
        rlimit limit {};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            // Capped before the cast: a larger unsigned limit would turn negative and win the
            // outer min.
            memory = std::min(memory,
                qint64(
                    std::min<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<qint64>::max()))));
        }
    }
    return memory;
}

} // namespace memoral
