// Tests of who else can write a folder, on made-up folder descriptions.

#include "core/system/otherusers.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace memoral {
namespace {

struct FolderCase
{
    const char* name;
    mode_t mode;
    bool ownedByUser; // else by the unprivileged user 65534
    bool othersCanWrite;
    bool othersCanReplace; // an entry of the user's
};

class OtherUsers : public testing::TestWithParam<FolderCase>
{
};

TEST_P(OtherUsers, WriteAndReplaceOnlyWhereTheModeAndTheOwnerLetThem)
{
    const FolderCase& c = GetParam();
    // A user that is neither root nor 65534, so that both owners are someone else's where
    // the case says so.
    const uid_t user = 12345;
    struct stat st
    {
    };
    st.st_mode = S_IFDIR | c.mode;
    st.st_uid = c.ownedByUser ? user : 65534;
    st.st_gid = 65534; // no private group of user
    EXPECT_EQ(OthersCanWriteFolder(st, user), c.othersCanWrite);
    EXPECT_EQ(OthersCanReplaceIn(st, user), c.othersCanReplace);
}

const FolderCase FolderCases[] = {
    { "Private", 0700, true, false, false },
    { "OwnerOnlyWrites", 0755, true, false, false },
    { "GroupWrites", 0775, true, true, true },
    { "AllWrite", 0777, true, true, true },
    { "AllWriteButSticky", 01777, true, true, false },
    { "AnotherUsersFolder", 0755, false, true, true },
    // Its owner may remove what is in it, sticky or not.
    { "AnotherUsersStickyFolder", 01777, false, true, true },
    { "AnotherUsersFolderOnlyTheyCannotWrite", 0555, false, false, false },
};

INSTANTIATE_TEST_SUITE_P(Cases, OtherUsers, testing::ValuesIn(FolderCases),
    [](const auto& info) { return std::string(info.param.name); });

// Root's folders are nobody else's: root may write anywhere anyway.
TEST(OtherUsers, ARootFolderOnlyRootWritesIsNoOneElsesToWrite)
{
    struct stat st
    {
    };
    st.st_mode = S_IFDIR | 01777;
    st.st_uid = 0;
    st.st_gid = 0;
    EXPECT_TRUE(OthersCanWriteFolder(st, 12345));
    EXPECT_FALSE(OthersCanReplaceIn(st, 12345));
    st.st_mode = S_IFDIR | 0755;
    EXPECT_FALSE(OthersCanWriteFolder(st, 12345));
}

} // namespace
} // namespace memoral
