#include "core/system/otherusers.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace memoral {

namespace {

std::vector<char> Buffer(int which)
{
    const long size = ::sysconf(which);
    return std::vector<char>(size > 0 ? size_t(size) : 16384);
}

// The group of user's own name that is user's primary group and lists no other member: a
// user private group, which lets no one else in.
bool IsPrivateGroupOf(gid_t group, uid_t user)
{
    std::vector<char> buffer = Buffer(_SC_GETPW_R_SIZE_MAX);
    passwd account {};
    passwd* found = nullptr;
    if (::getpwuid_r(user, &account, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || account.pw_gid != group) {
        return false;
    }
    const std::string name = account.pw_name;
    std::vector<char> groupBuffer = Buffer(_SC_GETGR_R_SIZE_MAX);
    ::group entry {};
    ::group* groupFound = nullptr;
    int error = 0;
    while (
        (error = ::getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &groupFound))
            == ERANGE
        && groupBuffer.size() < (size_t(1) << 24)) {
        groupBuffer.resize(groupBuffer.size() * 4);
    }
    if (error != 0 || groupFound == nullptr || name != entry.gr_name) {
        return false;
    }
    for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
        if (name != *member) {
            return false;
        }
    }
    return true;
}

} // namespace

bool OthersCanWriteFolder(const struct stat& st, uid_t user)
{
    if ((st.st_mode & S_IWOTH) != 0) {
        return true;
    }
    // Root can write anything anyway; any other owner is someone else.
    if (st.st_uid != user && st.st_uid != 0 && (st.st_mode & S_IWUSR) != 0) {
        return true;
    }
    return (st.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOf(st.st_gid, user);
}

bool OthersCanReplaceIn(const struct stat& st, uid_t user)
{
    if (!OthersCanWriteFolder(st, user)) {
        return false;
    }
    const bool sticky = (st.st_mode & S_ISVTX) != 0;
    return !(sticky && (st.st_uid == user || st.st_uid == 0));
}

} // namespace memoral
