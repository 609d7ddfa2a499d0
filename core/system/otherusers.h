#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace memoral {

// Whether users other than user can add, remove or rename entries of the folder that st
// describes: it is writable by all, by an owner other than user (or root), or by a group
// that is not user's own private group (the group of user's name that is user's primary
// group and lists no other member).
bool OthersCanWriteFolder(const struct stat& st, uid_t user);

// Whether others could replace an entry of user's in that folder: they can write it, and no
// sticky bit keeps them from entries not theirs. (In a sticky folder only an entry's owner,
// the folder's owner and root may remove or rename it; a folder owned by someone else than
// user or root gives that owner the power too.)
bool OthersCanReplaceIn(const struct stat& st, uid_t user);

} // namespace memoral
