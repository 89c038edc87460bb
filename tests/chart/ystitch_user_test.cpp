/*
 * Checks that a user id follows from a login name and that a chart is matched to its last saver by
 * that id. The fixture replaces the login name source with a fake that reads two shared variables,
 * so LogIn and LogOut decide what the next lookup sees. The last test goes without the fixture and
 * compares with the platform's own name.
 */
#include "chart/ystitch_info.h"
#include "chart/ystitch_user.h"

#include "platform/winenv.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::u16string gName;
bool gHasName = false;

bool FakeLoginName(std::u16string& name) {
    name = gName;
    return gHasName;
}

class UserIdTest : public ::testing::Test {
protected:
    void SetUp() override { YStitch_SetLoginNameSource(FakeLoginName); }
    // The source outlives a single test, so the fake is taken out again; UserIdSystem could
    // otherwise read the fake name in the same process.
    void TearDown() override { YStitch_SetLoginNameSource(nullptr); }
    static void LogIn(const char16_t* name) {
        gName = name;
        gHasName = true;
    }
    static void LogOut() {
        gName.clear();
        gHasName = false;
    }
};

TEST_F(UserIdTest, LoginNameGivesAStableNonZero31BitId) {
    LogIn(u"alice");
    const std::int32_t alice = YStitch_CurrentUserId();
    EXPECT_GT(alice, 0);
    EXPECT_EQ(YStitch_CurrentUserId(), alice);
    EXPECT_EQ(alice, YStitch_UserIdOfName(u"alice"));
    LogIn(u"bob");
    EXPECT_NE(YStitch_CurrentUserId(), alice);
    EXPECT_GT(YStitch_CurrentUserId(), 0);
}

TEST_F(UserIdTest, NoLoginNameGivesZero) {
    LogOut();
    EXPECT_EQ(YStitch_CurrentUserId(), 0);
    // This time the source reports success with an empty name, which must count as no user just
    // like a failed lookup.
    LogIn(u"");
    EXPECT_EQ(YStitch_CurrentUserId(), 0);
    EXPECT_EQ(YStitch_UserIdOfName(u""), 0);
}

TEST_F(UserIdTest, DistinctNamesRarelyShareAnId) {
    std::set<std::int32_t> ids;
    for (int i = 0; i < 5000; ++i) {
        const std::string ascii = "user" + std::to_string(i);
        const std::u16string name(ascii.begin(), ascii.end());
        const std::int32_t id = YStitch_UserIdOfName(name);
        ASSERT_GT(id, 0) << ascii;
        ids.insert(id);
    }
    // The set drops duplicates, so one collision would already leave 4999.
    EXPECT_EQ(ids.size(), 5000u);
    EXPECT_NE(YStitch_UserIdOfName(u"\u00e9"), YStitch_UserIdOfName(u"\u00c9"));
}

TEST_F(UserIdTest, ChartIsItsUsersWhenTheLastSaverMatches) {
    YStitch_ClothInfo cloth;
    cloth.Init();
    // A chart saved without an id and a user without a login name: the owner.
    LogOut();
    EXPECT_TRUE(cloth.IsSavedBy(YStitch_CurrentUserId()));
    // A missing id on one side alone is not the owner.
    LogIn(u"carol");
    EXPECT_FALSE(cloth.IsSavedBy(YStitch_CurrentUserId()));
    cloth.lastSaverId = YStitch_CurrentUserId();
    EXPECT_TRUE(cloth.IsSavedBy(YStitch_CurrentUserId()));
    LogOut();
    EXPECT_FALSE(cloth.IsSavedBy(YStitch_CurrentUserId()));
}

TEST(UserIdSystem, FollowsThePlatformLoginName) {
    WCHAR buffer[256] = {};
    // Goes in as the capacity and comes back as the length including the closing null, hence size
    // - 1 below.
    DWORD size = 256;
    const std::int32_t id = YStitch_CurrentUserId();
    if (GetUserNameW(buffer, &size))
        EXPECT_EQ(id, YStitch_UserIdOfName(std::u16string(buffer, size - 1)));
    else
        EXPECT_EQ(id, 0);
}

} // namespace
