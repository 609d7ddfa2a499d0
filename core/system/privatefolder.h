#pragma once

#include <QString>

#include <sys/types.h>

namespace memoral {

// A folder under base that only this user can enter, for what other users must neither
// plant nor read (the single-instance lock and socket): base/name when that is a real
// folder (not a link) of this user with mode 0700. When anything else holds that name
// (another user's folder, a link, a file, a folder of this user open to others, who may
// have planted something in it), the first of base/name.1 to base/name.9 that is such a
// folder, or else the first of them that can be made, so that every copy of this user's
// program still finds the same folder. As a last resort a new
// folder of a name no one can guess. Empty when no folder can be made under base.
QString PrivateFolder(const QString& base, const QString& name);

// The same, judged for the owner user (a test without root simulates another user's
// folder by naming another owner). A folder this call makes counts as the owner's.
QString PrivateFolder(const QString& base, const QString& name, uid_t user);

} // namespace memoral
