#pragma once

#include <QString>

namespace memoral {

// Why a file operation failed, in Russian, from the system's error number (errno):
// "на диске нет места". Never empty; a number without a text of its own is shown with
// the system's description.
QString FileErrorReason(int errorNumber);

// Why path cannot be read or written as a file ("это папка, а не файл", a loop of
// symbolic links, ...); empty when it names a regular file, or nothing at all.
QString NotAFileReason(const QString& path);

} // namespace memoral
