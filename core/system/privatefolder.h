#pragma once

#include <QString>

#include <sys/types.h>

namespace memoral {

// A folder that only this user can enter, for what other users must neither plant nor read
// (the single-instance lock and socket): base/name when that is a real folder (not a link)
// of this user with mode 0700. When anything else holds that name (another user's folder,
// a link, a file, a folder of this user open to others, who may have planted something in
// it), the first of base/name.1 to base/name.9 that is such a folder, or else the first of
// them that can be made, so that every copy of this user's program still finds the same
// folder. When all ten names are taken by others (base is shared, as the temporary folder
// is), lastResort: a folder under this user's home, where no one else can make anything,
// made with mode 0700 (its parent too, where missing). A folder that is there already wins
// over one to be made, wherever it is, so a copy started after another user let go of a
// name still finds the folder the first copy made. Empty when none of them can be had.
QString PrivateFolder(const QString& base, const QString& name, const QString& lastResort);

// The same, judged for the owner user (a test without root simulates another user's
// folder by naming another owner). A folder this call makes counts as the owner's.
QString PrivateFolder(
    const QString& base, const QString& name, const QString& lastResort, uid_t user);

} // namespace memoral
