/*
 * Checks the Win32 file, search, temporary name and path functions on top of the POSIX file
 * system. The tests work in a folder given by TestDir, create files through the fixture's helpers,
 * make one call, and compare its return value, the last error and the file content afterwards. The
 * last error is shared by all calls of a thread, so it is read before the next call can change it.
 * POSIX calls such as stat, chmod, open and fork set up or confirm what the Win32 side cannot
 * show. Tests that change the environment or the working folder put it back, since both belong to
 * the whole process.
 */
#include "platform/headless_files.h"
#include "platform/winenv.h"
#include "platform/winkernel.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using ytest::Narrow;
using ytest::Wide;

class FileTest : public ytest::TestDir {
protected:
    // Opens without sharing and closes before returning, so the file must not be open elsewhere
    // and is free for the test afterwards. A failed assertion leaves only this helper, not the
    // calling test.
    void Write(const std::string& name, const std::string& content) {
        HANDLE h =
            CreateFileW(WPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(
            WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
        ASSERT_TRUE(CloseHandle(h));
    }
    // Returns at most 256 bytes. The "<missing>" marker stands for any failed open, so a file
    // still held by a writer would give it as well.
    std::string Read(const std::string& name) {
        HANDLE h = CreateFileW(WPath(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "<missing>";
        char buffer[256];
        DWORD n = 0;
        EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
        CloseHandle(h);
        return std::string(buffer, n);
    }
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
        return CreateFileW(WPath(name).c_str(), access, share, nullptr, disposition, 0, nullptr);
    }
};

struct CreateCase {
    DWORD disposition;
    bool exists;
    DWORD error;         // after the call
    const char* content; // afterwards; null when the call fails
};

// Joins the file helpers of FileTest with the table of cases, so one test body covers every
// disposition with and without an existing file.
class CreateModeTest : public FileTest, public ::testing::WithParamInterface<CreateCase> {};

INSTANTIATE_TEST_SUITE_P(
    Dispositions, CreateModeTest,
    ::testing::Values(CreateCase{CREATE_NEW, true, ERROR_FILE_EXISTS, nullptr},
                      CreateCase{CREATE_NEW, false, ERROR_SUCCESS, ""},
                      CreateCase{CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
                      CreateCase{CREATE_ALWAYS, false, ERROR_SUCCESS, ""},
                      CreateCase{OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
                      CreateCase{OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
                      CreateCase{OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
                      CreateCase{OPEN_ALWAYS, false, ERROR_SUCCESS, ""},
                      CreateCase{TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
                      CreateCase{TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr}));

TEST_P(CreateModeTest, CreatesOpensAndTruncatesByDisposition) {
    const CreateCase& c = GetParam();
    if (c.exists) Write("f", "old");
    // A value that no case expects shows that the call sets the last error on success too:
    // ERROR_ALREADY_EXISTS when an always-disposition met a file, ERROR_SUCCESS otherwise.
    SetLastError(12345);
    HANDLE h = Open("f", GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
    EXPECT_EQ(GetLastError(), c.error);
    if (!c.content) {
        EXPECT_EQ(h, INVALID_HANDLE_VALUE);
        // A refused open must leave the disk as it was: the old content stays, and no file appears
        // where there was none.
        EXPECT_EQ(Read("f"), c.exists ? "old" : "<missing>");
        return;
    }
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(Read("f"), c.content);
}

TEST_F(FileTest, PathErrorsCarryTheirWin32Codes) {
    Write("file", "x");
    ASSERT_TRUE(CreateDirectoryW(WPath("dir").c_str(), nullptr));
    Write("dir/inner", "y");
    struct Case {
        BOOL ok;
        DWORD error;
    };
    // The call is made while the arguments are evaluated, so its last error is still in place when
    // the body reads it.
    auto check = [](BOOL ok, DWORD error) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), error);
    };
    // Gives true when the open succeeded, like the BOOL of the other calls, so check can expect
    // false from all of them.
    auto failedOpen = [&](const std::string& name, DWORD access) {
        return Open(name, access, 0, OPEN_EXISTING) != INVALID_HANDLE_VALUE;
    };
    check(failedOpen("missing", GENERIC_READ), ERROR_FILE_NOT_FOUND);
    // A missing folder on the way and a plain file used as a folder both count as a bad path,
    // while a missing last part is a missing file.
    check(failedOpen("nofolder/x", GENERIC_READ), ERROR_PATH_NOT_FOUND);
    check(failedOpen("file/x", GENERIC_READ), ERROR_PATH_NOT_FOUND);
    // Without a special flag a folder cannot be opened as a file. Win32 reports that as denied
    // access, not as a missing file.
    check(failedOpen("dir", GENERIC_READ), ERROR_ACCESS_DENIED);
    check(DeleteFileW(WPath("missing").c_str()), ERROR_FILE_NOT_FOUND);
    check(DeleteFileW(WPath("nofolder/x").c_str()), ERROR_PATH_NOT_FOUND);
    check(DeleteFileW(WPath("dir").c_str()), ERROR_ACCESS_DENIED);
    check(CreateDirectoryW(WPath("dir").c_str(), nullptr), ERROR_ALREADY_EXISTS);
    check(CreateDirectoryW(WPath("nofolder/x").c_str(), nullptr), ERROR_PATH_NOT_FOUND);
    // The folder still holds "inner", which is why removing it fails here.
    check(RemoveDirectoryW(WPath("dir").c_str()), ERROR_DIR_NOT_EMPTY);
    check(RemoveDirectoryW(WPath("file").c_str()), ERROR_DIRECTORY);
    // The last argument TRUE forbids overwriting. The move below gets the same effect by leaving
    // out MOVEFILE_REPLACE_EXISTING, but reports a different code.
    check(CopyFileW(WPath("file").c_str(), WPath("dir/inner").c_str(), TRUE), ERROR_FILE_EXISTS);
    check(CopyFileW(WPath("missing").c_str(), WPath("new").c_str(), TRUE), ERROR_FILE_NOT_FOUND);
    check(MoveFileExW(WPath("file").c_str(), WPath("dir/inner").c_str(), 0), ERROR_ALREADY_EXISTS);
    check(MoveFileExW(WPath("missing").c_str(), WPath("new").c_str(), 0), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(WPath("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(WPath("nofolder/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileTest, ReadOnlyFilesRefuseWritersAndDeletion) {
    Write("ro", "x");
    ASSERT_TRUE(SetFileAttributesW(WPath("ro").c_str(), FILE_ATTRIBUTE_READONLY));
    // Plain files also carry the archive bit, so setting only the read-only attribute reads back
    // as both.
    EXPECT_EQ(GetFileAttributesW(WPath("ro").c_str()),
              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_FALSE(DeleteFileW(WPath("ro").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Root bypasses the permission bits, so the refused open can be expected only for an ordinary
    // user.
    if (geteuid() != 0) {
        EXPECT_EQ(Open("ro", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // Clearing the read-only attribute is what makes the same deletion succeed.
    ASSERT_TRUE(SetFileAttributesW(WPath("ro").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(WPath("ro").c_str()));
}

TEST_F(FileTest, HandlesAreCheckedNotTrusted) {
    Write("f", "data");
    HANDLE h = Open("f", GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buffer[4];
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(h, buffer, 4, &n, nullptr)); // opened for writing only
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The handle is live but belongs to a file, so it is refused by kind rather than by age.
    EXPECT_FALSE(FindNextFileW(h, nullptr)); // not a search
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(CloseHandle(h));
    HANDLE reused = Open("f", GENERIC_READ, 0, OPEN_EXISTING);
    ASSERT_NE(reused, h); // the stale value does not reach the new file
    // Four ways to be wrong: a closed handle, null, an arbitrary number and the address of a local
    // variable. None may reach the file that is open under the new handle.
    for (HANDLE bad : {h, static_cast<HANDLE>(nullptr), reinterpret_cast<HANDLE>(0x1234),
                       reinterpret_cast<HANDLE>(&n)}) {
        // Cleared in each round, so that the code found afterwards comes from this read and not
        // from the round before.
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, buffer, 4, &n, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(CloseHandle(bad));
    }
    EXPECT_TRUE(CloseHandle(reused));
}

TEST_F(FileTest, AnInjectedWriteFailureFailsOneWriteOfTheThread) {
    HANDLE h = Open("f", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The argument is the number of writes let through before the one that fails: with 1, "a" is
    // written, "b" fails and "c" is written again, as the failure is used up.
    yplat::headless::FailFileWrite(1);
    std::vector<BOOL> results;
    for (const char* part : {"a", "b", "c"}) {
        // Another thread's writes do not count.
        std::thread([&] {
            HANDLE other = Open("other", GENERIC_WRITE, 0, CREATE_ALWAYS);
            DWORD n = 0;
            EXPECT_TRUE(WriteFile(other, "x", 1, &n, nullptr));
            CloseHandle(other);
        }).join();
        // A value other than 0 and 1 shows that the failed write really sets the count to 0.
        DWORD n = 7;
        SetLastError(0);
        results.push_back(WriteFile(h, part, 1, &n, nullptr));
        if (!results.back()) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
            EXPECT_EQ(n, 0u);
        }
    }
    EXPECT_EQ(results, (std::vector<BOOL>{TRUE, FALSE, TRUE}));
    // Arms a failure for the very next write and takes it back at once, so "d" must get through.
    // The file ends as "acd", without the failed "b".
    yplat::headless::FailFileWrite(0);
    yplat::headless::ClearFileWriteFailure();
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "d", 1, &n, nullptr));
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_EQ(Read("f"), "acd");
}

TEST_F(FileTest, PointerSizeAndEndOfFile) {
    Write("f", "0123456789");
    HANDLE h = Open("f", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Three bytes before the end of ten is offset 7, and SetEndOfFile cuts the file at the current
    // position.
    EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 7u);
    ASSERT_TRUE(SetEndOfFile(h));
    EXPECT_EQ(GetFileSize(h, nullptr), 7u);
    // A target before the start of the file is refused.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
    char c[3] = {};
    DWORD n = 0;
    ASSERT_TRUE(ReadFile(h, c, 2, &n, nullptr));
    EXPECT_EQ(std::string(c, n), "23");
    LONG high = 1; // 4 GiB + 16
    // The 64-bit offset is split: high carries 1, for 4 GiB, and the return value is only the low
    // half, 16. Together they make 0x100000010, the size GetFileSizeEx reports below.
    EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
    ASSERT_TRUE(SetEndOfFile(h));
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 16u);
    EXPECT_EQ(sizeHigh, 1u);
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, 0x100000010LL);
    ASSERT_TRUE(ReadFile(h, c, 2, &n, nullptr)); // at the end: success, nothing read
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(FlushFileBuffers(h));
    CloseHandle(h);
}

TEST_F(FileTest, CopyKeepsContentAndTimesMoveReplacesWhenAsked) {
    Write("a", "alpha");
    Write("b", "beta");
    ASSERT_TRUE(CopyFileW(WPath("a").c_str(), WPath("c").c_str(), TRUE));
    EXPECT_EQ(Read("c"), "alpha");
    // FALSE allows overwriting, so "alpha" in the target is replaced by "beta".
    ASSERT_TRUE(CopyFileW(WPath("b").c_str(), WPath("c").c_str(), FALSE));
    EXPECT_EQ(Read("c"), "beta");
    WIN32_FIND_DATAW b, c;
    // Only the data filled in by the search is needed, so the search handle is closed straight
    // away.
    FindClose(FindFirstFileW(WPath("b").c_str(), &b));
    FindClose(FindFirstFileW(WPath("c").c_str(), &c));
    // The copy takes over the write time of its source. The low half alone is compared; it wraps
    // only about every 429 seconds, so a time taken at the copy would normally differ.
    EXPECT_EQ(b.ftLastWriteTime.dwLowDateTime, c.ftLastWriteTime.dwLowDateTime);
    EXPECT_FALSE(
        CopyFileW(WPath("a").c_str(), WPath("a").c_str(), FALSE)); // never truncates itself
    EXPECT_EQ(Read("a"), "alpha");
    // The target exists by now, so the move needs the replace flag; the move to "d" below does
    // without it.
    ASSERT_TRUE(MoveFileExW(WPath("a").c_str(), WPath("c").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(Read("c"), "alpha");
    EXPECT_EQ(Read("a"), "<missing>");
    ASSERT_TRUE(MoveFileExW(WPath("c").c_str(), WPath("d").c_str(), 0));
    EXPECT_EQ(Read("d"), "alpha");
}

TEST_F(FileTest, ReplaceFileCarriesThePermissionsOfTheReplacedFile) {
    Write("doc", "old");
    Write("new", "fresh");
    // The two modes differ, so the result shows which file the permissions came from. chmod sets
    // them exactly, whatever the umask was when the files were created.
    chmod(Path("doc").c_str(), 0640);
    chmod(Path("new").c_str(), 0600);
    ASSERT_TRUE(ReplaceFileW(WPath("doc").c_str(), WPath("new").c_str(), nullptr,
                             REPLACEFILE_WRITE_THROUGH, nullptr, nullptr));
    EXPECT_EQ(Read("doc"), "fresh");
    EXPECT_EQ(Read("new"), "<missing>");
    struct stat info {};
    ASSERT_EQ(stat(Path("doc").c_str(), &info), 0);
    // The mask drops the file type bits. The content comes from "new" but the mode is 0640, that
    // of the file it replaced.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileTest, ReplaceFileNeedsBothFiles) {
    Write("new", "fresh");
    EXPECT_FALSE(
        ReplaceFileW(WPath("gone").c_str(), WPath("new").c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A failed replacement must not use up the new file, nor harm the old one in the opposite case
    // below.
    EXPECT_EQ(Read("new"), "fresh");
    Write("doc", "old");
    EXPECT_FALSE(
        ReplaceFileW(WPath("doc").c_str(), WPath("gone").c_str(), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(Read("doc"), "old");
    EXPECT_FALSE(ReplaceFileW(WPath("doc").c_str(), WPath("new").c_str(), WPath("bak").c_str(), 0,
                              nullptr, nullptr)); // no backup name is taken
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(FileTest, WriteThroughMoveFlushesTheFolder) {
    Write("a", "alpha");
    // Only the success and the content are visible here; whether the data reached the disk cannot
    // be observed from the test.
    ASSERT_TRUE(MoveFileExW(WPath("a").c_str(), WPath("b").c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(Read("b"), "alpha");
}

// A lock file: written by its holder, readable by others, never opened twice for writing.
TEST_F(FileTest, ExclusiveLockFileRefusesSecondWriter) {
    // The holder lets others read but not write, and stays open through all the attempts that
    // follow.
    HANDLE holder = Open("app.lock.001", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(holder, "data", 4, &n, nullptr));
    // The refusal must come before the disposition acts: with CREATE_ALWAYS the file would
    // otherwise be emptied, and the last check of this test would not find "data".
    for (DWORD disposition : {OPEN_ALWAYS, CREATE_ALWAYS, OPEN_EXISTING}) {
        EXPECT_EQ(Open("app.lock.001", GENERIC_WRITE, FILE_SHARE_READ, disposition),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    EXPECT_EQ(Open("app.lock.001", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)); // would deny the writer
    // A reader gets in only if its own share mode also accepts the writer that is already there.
    HANDLE reader =
        Open("app.lock.001", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    // The holder did not grant FILE_SHARE_DELETE, so deletion counts as a sharing conflict too.
    EXPECT_FALSE(DeleteFileW(WPath("app.lock.001").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    pid_t child = fork(); // another process is refused as well
    if (child == 0) {
        HANDLE h = Open("app.lock.001", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
        // _exit ends the child without running destructors or the rest of the test program; the
        // outcome travels back in the exit code.
        _exit(h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CloseHandle(holder);
    // Closing the holder releases the lock. The file itself stays, so OPEN_ALWAYS succeeds and
    // reports ERROR_ALREADY_EXISTS.
    HANDLE next = Open("app.lock.001", GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS);
    EXPECT_NE(next, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(next);
    EXPECT_EQ(Read("app.lock.001"), "data");
}

TEST_F(FileTest, SharedDeleteAllowsDeletion) {
    Write("f", "x");
    // With FILE_SHARE_DELETE granted, the name can be removed while the handle is still open.
    HANDLE h = Open("f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileW(WPath("f").c_str()));
    CloseHandle(h);
}

// Adds two ways to search: List walks a pattern to its end, and First takes only the first match.
class FindTest : public FileTest {
protected:
    std::vector<std::string> List(const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(WPath(pattern).c_str(), &data);
        // Returns at once without another file call, so the caller can still read the reason for
        // the failure from the last error.
        if (find == INVALID_HANDLE_VALUE) return names;
        do
            names.push_back(Narrow(data.cFileName));
        while (FindNextFileW(find, &data));
        // The loop also ends when a search breaks off, so the code makes sure it ended because
        // nothing was left.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }
    WIN32_FIND_DATAW First(const std::string& pattern) {
        WIN32_FIND_DATAW data = {};
        // The data starts zeroed, so a failed search gives empty fields next to the reported
        // failure.
        HANDLE find = FindFirstFileW(WPath(pattern).c_str(), &data);
        EXPECT_NE(find, INVALID_HANDLE_VALUE) << pattern;
        FindClose(find);
        return data;
    }
};

TEST_F(FindTest, OrderAndPatterns) {
    for (const char* name : {"b.txt", "A.txt", "a.txt", "c.dat", ".hidden", "noext", "日本.txt"})
        Write(name, "x");
    ASSERT_TRUE(CreateDirectoryW(WPath("sub").c_str(), nullptr));
    using Names = std::vector<std::string>;
    // Names come sorted by code value: the dot first, then capitals, small letters and the
    // Japanese name. Seven files, one folder and the two dot entries make ten.
    EXPECT_EQ(List("*"), (Names{".", "..", ".hidden", "A.txt", "a.txt", "b.txt", "c.dat", "noext",
                                "sub", "日本.txt"}));
    EXPECT_EQ(List("*.txt"), (Names{"A.txt", "a.txt", "b.txt", "日本.txt"}));
    // The question mark stands for exactly one character, so the name with two characters before
    // the dot is left out.
    EXPECT_EQ(List("?.txt"), (Names{"A.txt", "a.txt", "b.txt"}));
    // As on Windows, a pattern ending in ".*" also matches names without an extension, so "*.*"
    // below finds all ten entries.
    EXPECT_EQ(List("noext.*"), (Names{"noext"}));
    EXPECT_EQ(List("*.*").size(), 10u);
    EXPECT_EQ(List("A.txt"), (Names{"A.txt"}));
    EXPECT_EQ(List("B.txt"), Names{}); // names are case-sensitive
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(List("*.none"), Names{});
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A missing folder is told apart from a pattern without matches: bad path here, file not found
    // above.
    EXPECT_EQ(List("nofolder/*"), Names{});
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FindTest, AttributesSizesAndTimes) {
    Write("data.bin", std::string(300, 'x'));
    Write(".hidden", "");
    Write("ro", "");
    SetFileAttributesW(WPath("ro").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateDirectoryW(WPath("sub").c_str(), nullptr));
    WIN32_FIND_DATAW data = First("data.bin");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(data.nFileSizeLow, 300u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.cAlternateFileName[0], 0);
    EXPECT_EQ(First("sub").dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    // A leading dot makes a file hidden, though no attribute was set on it.
    EXPECT_EQ(First(".hidden").dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(First("ro").dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);

    struct stat info;
    ASSERT_EQ(stat(Path("data.bin").c_str(), &info), 0);
    // FILETIME comes in two 32-bit halves, which are put together to one count of 100 ns ticks.
    ULONGLONG written = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                        data.ftLastWriteTime.dwLowDateTime;
    // Shifts Unix seconds by 11644473600 to the Windows epoch and scales to ticks. Nanoseconds are
    // divided by 100 and cut off, so 250 ns count as 2 ticks.
    EXPECT_EQ(written,
              (info.st_mtim.tv_sec + 11644473600ULL) * 10000000ULL + info.st_mtim.tv_nsec / 100);
    HANDLE h = CreateFileW(WPath("data.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    FILETIME created, accessed, modified;
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &modified));
    EXPECT_EQ(modified.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime);
    CloseHandle(h);
}

TEST_F(FindTest, NativeNamesThatAreNotUtf8SurviveTheRoundTrip) {
    std::string raw = Path("\xFF.bin");
    // Created with the POSIX call, because the byte 0xFF is not valid UTF-8 and the name has to be
    // on disk in exactly that form.
    int fd = open(raw.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    WIN32_FIND_DATAW data = First("*.bin");
    // The undecodable byte becomes a lone surrogate, 0xDC00 + 0xFF = 0xDCFF. Valid text does not
    // produce one, so the name can be turned back into the same byte, and the deletion below
    // reaches the file.
    EXPECT_EQ(data.cFileName[0], 0xDCFF);
    std::u16string path = WPath("") + data.cFileName;
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_NE(access(raw.c_str(), F_OK), 0);
}

TEST_F(FileTest, TemporaryNamesAreUniqueUnderARace) {
    std::u16string folder = Wide(dir_);
    std::vector<std::u16string> names[2];
    // Each thread fills its own vector, so no lock is needed. Passing 0 asks for a free number and
    // creates the file, which is what reserves the name against the other thread.
    auto reserve = [&](int which) {
        for (int i = 0; i < 300; ++i) {
            WCHAR name[MAX_PATH];
            UINT unique = GetTempFileNameW(folder.c_str(), u"tmp", 0, name);
            EXPECT_NE(unique, 0u);
            if (unique) names[which].push_back(name);
        }
    };
    std::thread first(reserve, 0), second(reserve, 1);
    first.join();
    second.join();
    std::set<std::u16string> all(names[0].begin(), names[0].end());
    all.insert(names[1].begin(), names[1].end());
    // Two threads with 300 names each; a name given out twice would collapse in the set and lower
    // the count.
    EXPECT_EQ(all.size(), 600u);
    for (const std::u16string& name : all)
        EXPECT_NE(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES);
    std::string sample = Narrow(*all.begin());
    EXPECT_EQ(sample.rfind(dir_ + "/tmp", 0), 0u);
    EXPECT_EQ(sample.substr(sample.size() - 4), ".TMP");

    WCHAR fixed[MAX_PATH];
    // Only the first three letters of the prefix are used, and the given number appears in
    // hexadecimal, hence "abc1A2B.TMP".
    EXPECT_EQ(GetTempFileNameW(folder.c_str(), u"abcdef", 0x1A2B, fixed), 0x1A2Bu);
    EXPECT_EQ(Narrow(fixed), dir_ + "/abc1A2B.TMP");
    EXPECT_EQ(GetFileAttributesW(fixed), INVALID_FILE_ATTRIBUTES); // a given number creates nothing
}

TEST(KernelPathTest, TempPathFollowsTmpdir) {
    const char* old = getenv("TMPDIR");
    // Copied before setenv, as the pointer from getenv may no longer be valid once the variable
    // changes.
    std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp/x", 1);
    WCHAR buffer[MAX_PATH];
    // The length counts the added slash but not the terminator: 11 for "/var/tmp/x/". When the
    // buffer is too small, the size returned includes the terminator, 12.
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 11u);
    EXPECT_EQ(std::u16string(buffer), u"/var/tmp/x/");
    EXPECT_EQ(GetTempPathW(5, buffer), 12u); // too small: the size needed
    // A relative folder is not accepted, and the path falls back to "/tmp/".
    setenv("TMPDIR", "relative", 1);
    GetTempPathW(MAX_PATH, buffer);
    EXPECT_EQ(std::u16string(buffer), u"/tmp/");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(KernelPathTest, CurrentDirectoryIsTheWorkingFolder) {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    const auto length = static_cast<DWORD>(std::string(here).size());
    WCHAR buffer[4096];
    EXPECT_EQ(GetCurrentDirectoryW(4096, buffer), length);
    EXPECT_EQ(Narrow(buffer), here);
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), length + 1); // the size needed
    // Room for the characters alone is one short, since the terminator has to fit as well.
    EXPECT_EQ(GetCurrentDirectoryW(length, buffer), length + 1);
    // The root is the one folder whose path ends in a slash, and it must come out as a single
    // character.
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(GetCurrentDirectoryW(4096, buffer), 1u);
    EXPECT_EQ(std::u16string(buffer), u"/");
    // Goes back to the saved folder, since later tests in this process may depend on it.
    ASSERT_EQ(chdir(here), 0);
}

TEST(KernelPathTest, ModuleFileNameIsTheExecutable) {
    WCHAR buffer[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    ASSERT_GT(n, 0u);
    std::string path = Narrow(std::u16string(buffer, n));
    // The test program's name has 13 characters, so the end of the path is compared without
    // knowing the folder.
    EXPECT_EQ(path.substr(path.size() - 13), "test_platform");
    EXPECT_EQ(path[0], '/');
    WCHAR small[4];
    // A path that does not fit is cut rather than refused: the return value equals the buffer
    // size, three characters are kept, and the fourth place holds the terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[3], 0);
}

} // namespace
