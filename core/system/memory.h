#pragma once

#include <QtGlobal>

namespace memoral {

// All the memory this process can ever have, in bytes: the machine's RAM and swap, or less
// where the process's address space or data are limited (ulimit -v, -d).
qint64 MemoryForTheProgram();

} // namespace memoral
