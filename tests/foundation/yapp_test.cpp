/*
 * Tests what a starting program asks of its system: the Windows version as a code, a named mutex
 * that tells of another instance, and numbered lock files. The lock held is state of the whole
 * process, so a test acquires it, checks number, path and file, and releases it again. Other
 * instances are played by open file handles in this process or by a child process that ends while
 * still holding its lock.
 */
#include "foundation/yapp.h"
#include "foundation/yapppaths.h"
#include "foundation/yfile.h"
#include "platform/winprocess.h"
#include "yfolder_fixture.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

struct VersionCase {
    std::uint32_t major, minor, servicePack, platform, code;
};

TEST(YAppVersion, CodesOfVersionRecords) {
    // Read in hex, a code holds platform, major, minor and service pack: 5.1 sp3 on platform 2
    // gives 0x200513. The service pack shows only in the 5.1 rows, and there by its low digit, so
    // 0x13 gives 3 too. Major 10 gives the same code as 6, and platforms 0 and 3 give 0.
    const VersionCase cases[] = {
        {5, 1, 3, 2, 0x200513}, // XP SP3
        {5, 1, 2, 2, 0x200512},  {5, 1, 0x13, 2, 0x200513}, {5, 0, 4, 2, 0x200500},
        {5, 2, 2, 2, 0x200520},  {6, 1, 1, 2, 0x200600}, // Windows 7
        {10, 0, 0, 2, 0x200600}, {4, 0, 6, 2, 0x200400},    {3, 51, 0, 2, 0x200300},
        {4, 10, 0, 1, 0x100400}, {4, 90, 0, 1, 0x100500},   {4, 0, 0, 1, 0x100000},
        {3, 10, 0, 1, 0x100000}, {5, 1, 3, 0, 0},           {5, 1, 3, 3, 0},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(YWindowsVersionCode(c.major, c.minor, c.servicePack, c.platform), c.code)
            << c.major << "." << c.minor << " sp" << c.servicePack << " platform " << c.platform;
}

TEST(YAppVersion, ThisSystemPassesTheStartCheck) {
    const std::uint32_t code = YGetWindowsVersion();
    EXPECT_EQ(code, YApp_WindowsVersion());
    EXPECT_GE(code, kYMinWindowsVersion);
}

TEST(YAppMutex, SecondCreationNotesAnotherInstance) {
    const YStr name = Str("YAppMutexTest");
    // An empty name creates no mutex, so the checks below start without one.
    YApp::CreateInstanceMutex(Str(""));
    EXPECT_EQ(YApp::InstanceMutex(), nullptr);
    YApp::CreateInstanceMutex(name);
    ASSERT_NE(YApp::InstanceMutex(), nullptr);
    EXPECT_TRUE(YApp::InstanceName().EqualsAnsi("YAppMutexTest"));
    EXPECT_FALSE(YApp::AnotherInstance());
    YApp::CreateInstanceMutex(name); // the old handle is closed first
    EXPECT_FALSE(YApp::AnotherInstance());
    // This second handle keeps the named mutex alive when YApp closes its own, so the creation
    // that follows finds the name taken.
    YMutex other;
    other.Attach(CreateMutexW(nullptr, FALSE, u"YAppMutexTest"));
    YApp::CreateInstanceMutex(name);
    EXPECT_TRUE(YApp::AnotherInstance());
    YApp::CloseInstanceMutex();
}

class YAppLock : public FolderTest {
protected:
    // Releases the lock before the folder fixture's own teardown, also when a failed assertion
    // ended the test early.
    void TearDown() override {
        YApp_ReleaseInstanceLock();
        FolderTest::TearDown();
    }
    YStr Base() const { return PathStr("app"); }
    // The number is padded to three digits: 2 gives app.lock.002 in the test's folder.
    std::string LockName(int n) const {
        char tail[8];
        std::snprintf(tail, sizeof tail, "%03d", n);
        return Path(std::string("app.lock.") + tail);
    }
};

TEST_F(YAppLock, TakesTheLowestFreeNumberAndReleasesIt) {
    YFileB other; // another instance holding number 1
    ASSERT_TRUE(other.OpenMode("wc", Str(LockName(1))));
    int number = -1;
    bool existed = true;
    ASSERT_TRUE(YApp_AcquireInstanceLock(Base(), number, existed));
    EXPECT_EQ(number, 2);
    EXPECT_FALSE(existed);
    EXPECT_TRUE(YApp_InstanceLockPath().EqualsAnsi(LockName(2).c_str()));

    YFileB third; // a further opener cannot take the held number
    EXPECT_FALSE(third.OpenMode("wc", Str(LockName(2))));

    // One process holds one lock: a second acquire is refused, and the path stays at 002 instead
    // of moving on to 003.
    int again = -1;
    EXPECT_FALSE(YApp_AcquireInstanceLock(Base(), again, existed));
    EXPECT_TRUE(YApp_InstanceLockPath().EqualsAnsi(LockName(2).c_str()));

    YApp_ReleaseInstanceLock();
    EXPECT_FALSE(Exists(LockName(2)));
    EXPECT_EQ(YApp_InstanceLockPath().Length(), 0);
    // A release with nothing held has to be accepted; the teardown relies on that.
    YApp_ReleaseInstanceLock();
}

TEST_F(YAppLock, LeftoverFileIsReportedAsExisted) {
    // The file is there but nobody holds it, so number 1 can still be taken.
    WriteAll(LockName(1), {});
    int number = 0;
    bool existed = false;
    ASSERT_TRUE(YApp_AcquireInstanceLock(Base(), number, existed));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(existed);
}

TEST_F(YAppLock, NoFreeNumberGivesZero) {
    // The handles have to stay open until the test ends, or their numbers would become free again.
    std::vector<std::unique_ptr<YFileB>> holders;
    for (int n = 1; n <= kYInstanceLockMax; ++n) {
        holders.push_back(std::make_unique<YFileB>());
        ASSERT_TRUE(holders.back()->OpenMode("wc", Str(LockName(n))));
    }
    int number = -1;
    bool existed = true;
    EXPECT_FALSE(YApp_AcquireInstanceLock(Base(), number, existed));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(existed);
    EXPECT_FALSE(Exists(LockName(50)));
}

namespace {

// Runs the lock child under the base; its exit code.
DWORD RunLockChild(const std::string& base) {
    // Program and base are quoted separately so that spaces in either path do not split them.
    // CreateProcessW needs a writable buffer, hence the string's own data.
    std::u16string line = u"\"";
    for (char c : ytest::Beside("yapp_lock_child").string() + "\" \"" + base + "\"")
        line.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return 255;
    // Without the wait, the exit code could be read while the child still runs.
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 255;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

} // namespace

TEST_F(YAppLock, SecondProcessGetsTheNextNumber) {
    int number = 0;
    bool existed = true;
    ASSERT_TRUE(YApp_AcquireInstanceLock(Base(), number, existed));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(RunLockChild(Path("app")), 2u); // ends without releasing: 002 stays behind
    YApp_ReleaseInstanceLock();
    EXPECT_EQ(RunLockChild(Path("app")), 1u);   // released cleanly before
    EXPECT_EQ(RunLockChild(Path("app")), 101u); // left behind by the child that ended
}

TEST_F(YAppLock, DefaultBaseIsTheApplicationFolderAndTitle) {
    YAppPaths_Init(YStr());
    YStr folder;
    YStr_Format(folder, YFmtArg_AppPath(kAppPathFolder));
    ASSERT_GT(folder.Length(), 0);
    // The expected name is built from the number returned, so the test does not depend on which
    // number is free in the application's folder.
    int number = 0;
    bool existed = true;
    ASSERT_TRUE(YApp_AcquireInstanceLock(YStr(), number, existed));
    char tail[8];
    std::snprintf(tail, sizeof tail, "%03d", number);
    const std::string expected = std::string(folder.CStr()) + "test_foundation.lock." + tail;
    EXPECT_TRUE(YApp_InstanceLockPath().EqualsAnsi(expected.c_str()))
        << YApp_InstanceLockPath().CStr();
    YApp_ReleaseInstanceLock();
    EXPECT_FALSE(Exists(expected));
}
