// The seam that refuses every open of one file as the system refuses a file
// the user may not read.
#include "platform/headless_files.h"
#include "platform/winkernel.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class FileDenyTest : public ytest::TestDir {
protected:
    // Clearing here also covers a test that a failed ASSERT ends before its own clear. Otherwise
    // the denial would still stand for the next test on this thread.
    void TearDown() override {
        yplat::headless::ClearFileOpenDenial();
        TestDir::TearDown();
    }
    // A failed ASSERT returns from this helper alone, so the calling test carries on without the
    // file.
    void Write(const std::string& name, const std::string& content) {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    HANDLE Open(const std::string& name) {
        return CreateFileW(WPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }
};

TEST_F(FileDenyTest, ADeniedFileRefusesEveryOpenOnThisThreadUntilCleared) {
    Write("locked.bin", "abc");
    Write("free.bin", "abc");
    yplat::headless::DenyFileOpen(Path("locked.bin").c_str());
    // The last case asks for no access at all and would create a missing file, so the refusal must
    // depend neither on the rights asked for nor on the disposition.
    const struct {
        DWORD access, disposition;
    } opens[] = {{GENERIC_READ, OPEN_EXISTING}, {GENERIC_WRITE, OPEN_EXISTING}, {0, OPEN_ALWAYS}};
    for (const auto& o : opens) {
        HANDLE h = CreateFileW(WPath("locked.bin").c_str(), o.access, FILE_SHARE_READ, nullptr,
                               o.disposition, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE) << o.access;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << o.access;
    }
    // Querying attributes does not go through CreateFileW, so it still succeeds and shows that the
    // refusal is not a missing file.
    EXPECT_NE(GetFileAttributesW(WPath("locked.bin").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the file is still there";
    HANDLE free = Open("free.bin");
    EXPECT_NE(free, INVALID_HANDLE_VALUE);
    CloseHandle(free);
    yplat::headless::ClearFileOpenDenial();
    HANDLE h = Open("locked.bin");
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

} // namespace
