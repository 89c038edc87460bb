// The identity, size and times of an open file.
#include "platform/winkernel.h"

#include "tests/platform/kernel_testdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class FileIdTest : public ytest::TestDir {
protected:
    void Write(const std::string& name, const std::string& content) {
        std::FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    // Access 0 asks for neither reading nor writing, which is enough to query information, and
    // sharing everything avoids conflicts with other handles. A folder needs
    // FILE_FLAG_BACKUP_SEMANTICS in flags.
    HANDLE Open(const std::string& name, DWORD flags = 0) {
        return CreateFileW(WPath(name).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, flags, nullptr);
    }
    // The EXPECT checks do not stop the helper, so after a failed open or query the caller gets
    // whatever the record holds, which starts as zeros.
    BY_HANDLE_FILE_INFORMATION Info(const std::string& name, DWORD flags = 0) {
        BY_HANDLE_FILE_INFORMATION info{};
        HANDLE h = Open(name, flags);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << name;
        EXPECT_TRUE(GetFileInformationByHandle(h, &info)) << name;
        CloseHandle(h);
        return info;
    }
    // The cast has to come before the shift, because shifting a 32-bit DWORD by 32 is undefined.
    // High 1 and low 2 give 0x100000002.
    static ULONGLONG Index(const BY_HANDLE_FILE_INFORMATION& info) {
        return (static_cast<ULONGLONG>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
};

TEST_F(FileIdTest, TheInformationIsTheFilesDeviceInodeLinksSizeAndTimes) {
    Write("data.bin", std::string(300, 'x'));
    // The hard link gives the file a second name, which is why the link count below is 2.
    ASSERT_EQ(link(Path("data.bin").c_str(), Path("other.bin").c_str()), 0);
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    const BY_HANDLE_FILE_INFORMATION info = Info("data.bin");
    struct stat st;
    ASSERT_EQ(stat(Path("data.bin").c_str(), &st), 0);
    EXPECT_EQ(Index(info), static_cast<ULONGLONG>(st.st_ino));
    // The low 8 bits of the minor number stay at the bottom, the major number starts at bit 8 and
    // the rest of the minor number moves up to bit 20. Major 259 and minor 300 give 0x2C | 0x10300
    // | 0x100000 = 0x11032C.
    const DWORD device =
        (minor(st.st_dev) & 0xFF) | (major(st.st_dev) << 8) | ((minor(st.st_dev) & ~0xFFu) << 12);
    EXPECT_EQ(info.dwVolumeSerialNumber, device);
    EXPECT_EQ(info.nNumberOfLinks, 2u);
    EXPECT_EQ(info.nFileSizeLow, 300u);
    EXPECT_EQ(info.nFileSizeHigh, 0u);
    EXPECT_EQ(info.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    HANDLE h = Open("data.bin");
    FILETIME created, accessed, written;
    ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
    CloseHandle(h);
    EXPECT_EQ(info.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(info.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    EXPECT_EQ(info.ftCreationTime.dwLowDateTime, created.dwLowDateTime);

    const BY_HANDLE_FILE_INFORMATION linked = Info("other.bin");
    EXPECT_EQ(Index(linked), Index(info)) << "a second name of the same file";
    EXPECT_EQ(linked.dwVolumeSerialNumber, info.dwVolumeSerialNumber);
    const BY_HANDLE_FILE_INFORMATION folder = Info("sub", FILE_FLAG_BACKUP_SEMANTICS);
    EXPECT_EQ(folder.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_NE(Index(folder), Index(info));

    // A file renamed over the name is another file.
    Write("new.bin", std::string(300, 'x'));
    // new.bin was created while the old file still existed, so the two inodes must differ. The
    // size and content are equal on purpose: only the index can tell the files apart.
    ASSERT_TRUE(MoveFileExW(WPath("new.bin").c_str(), WPath("data.bin").c_str(),
                            MOVEFILE_REPLACE_EXISTING));
    EXPECT_NE(Index(Info("data.bin")), Index(info));
}

TEST_F(FileIdTest, AnInvalidHandleOrNoRecordFails) {
    BY_HANDLE_FILE_INFORMATION info{};
    EXPECT_FALSE(GetFileInformationByHandle(INVALID_HANDLE_VALUE, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    Write("data.bin", "abc");
    // The handle is valid here, so the failure can only come from the null record.
    HANDLE h = Open("data.bin");
    EXPECT_FALSE(GetFileInformationByHandle(h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(h);
}

} // namespace
