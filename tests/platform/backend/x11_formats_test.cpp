// The data forms of file drops, without a display: uri lists from XDND sources
// and CF_HDROP blocks read back.
#include <gtest/gtest.h>

#include "platform/backend/x11/x11_urilist.h"
#include "platform/winole.h"
#include "platform/winshell.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct UriCase {
    const char* uri;
    const char16_t* path; // null when refused
};

// Only a file URI with an absolute path and either no host, localhost or the given host name
// yields a path. Host case does not matter, and a longer name that merely begins with the host is
// refused.
TEST(UriList, LocalFileUrisBecomePathsOthersAreRefused) {
    // A decoded byte that is not valid UTF-8 becomes the single unit 0xDC00 plus the byte, so %E9
    // gives U+DCE9 and the original byte can be recovered. The overlong pair C0 AF therefore gives
    // two units instead of a slash.
    const UriCase cases[] = {
        {"file:///tmp/a.pat", u"/tmp/a.pat"},
        {"file://localhost/tmp/a.pat", u"/tmp/a.pat"},
        {"FILE://LocalHost/tmp/a.pat", u"/tmp/a.pat"},
        {"file://stitchbox/tmp/a.pat", u"/tmp/a.pat"},
        {"file:/tmp/a.pat", u"/tmp/a.pat"},
        {"file:///tmp/two%20words.png", u"/tmp/two words.png"},
        {"file:///tmp/%E6%97%A5%E6%9C%AC.png", u"/tmp/\u65e5\u672c.png"},
        {"file://otherhost/tmp/a.pat", nullptr},
        {"file://stitchbox.evil/tmp/a.pat", nullptr},
        {"file://localhost", nullptr},
        {"file:tmp/a.pat", nullptr},
        {"http://localhost/tmp/a.pat", nullptr},
        {"smb://server/share/a.pat", nullptr},
        {"file:///tmp/bad%zzescape", nullptr},
        {"file:///tmp/cut%4", nullptr},
        {"file:///tmp/nul%00name", nullptr},
        // Bytes that are not UTF-8 stay the bytes of the name.
        {"file:///tmp/caf%E9.qxe", u"/tmp/caf\xDCE9.qxe"},
        {"file:///tmp/not%FFutf8", u"/tmp/not\xDCFFutf8"},
        {"file:///tmp/overlong%C0%AF", u"/tmp/overlong\xDCC0\xDCAF"},
        {"file:///tmp/tab\there", nullptr},
    };
    for (const UriCase& c : cases) {
        const auto paths = yplat::x11::PathsOfUriList(c.uri, "stitchbox");
        if (c.path) {
            ASSERT_EQ(paths.size(), 1u) << c.uri;
            EXPECT_EQ(paths[0], c.path) << c.uri;
        } else {
            EXPECT_TRUE(paths.empty()) << c.uri;
        }
    }
}

TEST(UriList, LinesKeepTheirOrderCommentsAndBlanksAreSkipped) {
    const char raw[] = "# from the file manager\r\n"
                       "file:///b\r\n"
                       "\r\n"
                       "file:///a\n"
                       "file://elsewhere/c\r\n"
                       "file:///a\r\n\0\0";
    // The explicit size drops only the literal's own terminator, so the two NULs written at the
    // end stay in the list and must not turn into a path.
    const std::string list(raw, sizeof raw - 1);
    const std::vector<std::u16string> want = {u"/b", u"/a", u"/a"};
    EXPECT_EQ(yplat::x11::PathsOfUriList(list, ""), want);
    // The length is spelled out because construction from a plain pointer would stop at the NUL:
    // 11 bytes of first line, a newline and 9 bytes of second line make 21. The line holding the
    // NUL is refused whole, and the next is still read.
    const std::string embedded("file:///x\0y\nfile:///z", 21);
    EXPECT_EQ(yplat::x11::PathsOfUriList(embedded, ""), std::vector<std::u16string>{u"/z"});
}

// The bytes must not be empty. The caller frees the returned block.
HGLOBAL RawBlock(const std::vector<BYTE>& bytes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
}

TEST(DropFiles, NamesAndPointReadBack) {
    HGLOBAL block = yplat::MakeDropFiles({u"/tmp/a.pat", u"/tmp/\u65e5.png"}, POINT{7, 9});
    HDROP drop = reinterpret_cast<HDROP>(block);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    // Lengths leave out the terminator: 5 for the directory part, 1 for the CJK character and 4
    // for the extension.
    EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), 10u);
    WCHAR name[6];
    // Six units of room hold five characters and the terminator, so the name is cut but still
    // terminated.
    EXPECT_EQ(DragQueryFileW(drop, 0, name, 6), 5u);
    EXPECT_EQ(std::u16string(name), u"/tmp/");
    EXPECT_EQ(DragQueryFileW(drop, 2, name, 6), 0u);
    POINT pt{};
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 7);
    EXPECT_EQ(pt.y, 9);
    // DragFinish frees the block, so no GlobalFree follows.
    DragFinish(drop);
}

TEST(DropFiles, ReadsStayInsideTheBlock) {
    DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
    std::vector<BYTE> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    // Two characters and no terminator: the count and the length must both stop at the end of the
    // block.
    const char16_t unterminated[] = {u'/', u'a'};
    bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(unterminated),
                 reinterpret_cast<const BYTE*>(unterminated) + 4);
    HGLOBAL cut = RawBlock(bytes);
    WCHAR name[8];
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(cut), 0xFFFFFFFF, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(cut), 0, name, 8), 2u);
    GlobalFree(cut);

    // The names now start far past the end of the block, so the count has to be 0.
    header.pFiles = 0x7FFFFFF0;
    std::memcpy(bytes.data(), &header, sizeof header);
    HGLOBAL far = RawBlock(bytes);
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(far), 0xFFFFFFFF, nullptr, 0), 0u);
    GlobalFree(far);

    // Three bytes cannot even hold the DROPFILES header.
    HGLOBAL tiny = RawBlock({1, 2, 3});
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(tiny), 0xFFFFFFFF, nullptr, 0), 0u);
    GlobalFree(tiny);
}

} // namespace
