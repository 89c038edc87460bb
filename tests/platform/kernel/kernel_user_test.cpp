/*
 * Checks how the login name is found, first through LoginNameOf with chosen ids and fallbacks,
 * then through GetUserNameW for the current user. The case of a user without a password entry
 * needs another identity, so ChildAnswer takes it on in a forked child and reports through the
 * exit code.
 */
#include "platform/kernel/kernel_user.h"
#include "platform/winenv.h"
#include "platform/winerror.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A user id without a password entry.
unsigned UnmappedUid() {
    // Root has id 0, so 0 can serve as the answer for no free id; callers check for it.
    for (unsigned uid = 61000; uid < 65000; ++uid)
        if (!getpwuid(uid)) return uid;
    return 0;
}

std::string Utf8OfAscii(const WCHAR* text) {
    std::string out;
    for (; *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

TEST(LoginName, PasswordEntryFirstThenFallback) {
    const unsigned unmapped = UnmappedUid();
    ASSERT_NE(unmapped, 0u);
    const passwd* root = getpwuid(0);
    ASSERT_NE(root, nullptr);
    const struct {
        unsigned uid;
        const char* fallback;
        std::string expected;
    } cases[] = {
        {0, "someone", root->pw_name},    {0, nullptr, root->pw_name},
        {unmapped, "someone", "someone"}, {unmapped, "", ""},
        {unmapped, nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ykernel::LoginNameOf(c.uid, c.fallback), c.expected)
            << c.uid << " " << (c.fallback ? c.fallback : "(null)");
}

TEST(GetUserName, SizesAndText) {
    const std::string expected = ykernel::LoginNameOf(geteuid(), std::getenv("USER"));
    ASSERT_FALSE(expected.empty());
    // Sizes count characters including the terminator: a name of 4 letters needs 5.
    const auto needed = static_cast<DWORD>(expected.size() + 1);

    SetLastError(0);
    EXPECT_FALSE(GetUserNameW(nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    DWORD size = 0;
    EXPECT_FALSE(GetUserNameW(nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);

    WCHAR buffer[256] = {};
    // One short, so just the terminator does not fit; the call must report the full size and leave
    // the buffer untouched.
    size = needed - 1;
    EXPECT_FALSE(GetUserNameW(buffer, &size));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(buffer[0], 0);

    size = 256;
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(size, needed);
    EXPECT_EQ(Utf8OfAscii(buffer), expected);
}

// In a child that runs as a user without a password entry: the name $USER
// gives, 0 for success, 1 for no name, 2 for a wrong answer, 3 when the
// identity could not be changed.
int ChildAnswer(unsigned uid, const char* user) {
    const pid_t pid = fork();
    if (pid == 0) {
        // All three ids change, which cannot be undone afterwards; the child carries that change
        // and the one to USER, and the test process keeps its own.
        if (setresuid(uid, uid, uid) != 0) _exit(3);
        if (user)
            setenv("USER", user, 1);
        else
            unsetenv("USER");
        WCHAR buffer[64] = {};
        DWORD size = 64;
        // _exit ends the child at once, without the exit handlers and buffered output inherited
        // from the test process.
        if (!GetUserNameW(buffer, &size)) _exit(GetLastError() == ERROR_NOT_FOUND ? 1 : 2);
        _exit(user && Utf8OfAscii(buffer) == user ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which matches none of the expected answers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GetUserName, WithoutPasswordEntryTheEnvironmentDecides) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to change its user id";
    const unsigned unmapped = UnmappedUid();
    ASSERT_NE(unmapped, 0u);
    EXPECT_EQ(ChildAnswer(unmapped, "stitcher"), 0);
    EXPECT_EQ(ChildAnswer(unmapped, nullptr), 1);
    EXPECT_EQ(ChildAnswer(unmapped, ""), 1);
}

} // namespace
