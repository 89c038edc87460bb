// The editor's text file: saving and reloading rows across charsets, plain
// text in each code-page kind and in a charset, and signed files with damaged rows.
#include "controlsfixture.h"
#include "ytest_env.h"

#include "controls/ysedit.h"
#include "platform/headless_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using ctltest::ControlsTest;

// Both lines end in CR LF, and the save test compares the file byte for byte, so a change to the
// saved header must be made here too.
constexpr const char* kHead = "$VIRUV/YSTR_TEXT /002\r\n$BODY(YSTR_TEXT)\r\n";

// A character as itself in charset ' ', otherwise as <code:charset> in hex.
std::string CharText(YChar c) {
    // Charset ' ' alone is not enough: a byte such as 0xE9 in it still prints as <E9:20>, so a
    // failed comparison stays readable ASCII.
    if (c.charset == kCharsetBasic && c.code >= 0x20 && c.code < 0x7F) return {char(c.code)};
    char out[32];
    std::snprintf(out, sizeof out, "<%X:%X>", unsigned(c.code), unsigned(c.charset));
    return out;
}

// Each row as "text|kind,end" on its own line.
std::string Rows(const YSEdit& edit) {
    // Expected strings follow this form. Kind 1 is an ordinary row and kind 3 the last one; the
    // end is 3 for CR LF, 2 for LF, 1 for CR and 0 for none. "a\r\nb" thus reads "a|1,3" then
    // "b|3,0".
    std::string out;
    for (int n = 1; n <= edit.lines.GetCount(); ++n) {
        const YSEditLineData* row = edit.lines.RowAt(n);
        for (int i = 1; i <= row->Count(); ++i)
            out += CharText(row->CharAt(i));
        out += "|" + std::to_string(row->Kind()) + "," + std::to_string(row->EndType()) + "\n";
    }
    return out;
}

class SEditFile : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The folder carries the test's name, so tests that write the same text.txt do not see
        // each other's file.
        dir_ = ytest::PrivateRoot() / "sedit_file" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir_);
    }
    YSEdit* Make() {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(YSEdit::kModeMultiLine);
        // EXPECT rather than ASSERT, because an ASSERT macro returns void and cannot stand in a
        // function that returns a pointer.
        EXPECT_TRUE(edit->YWin0::Create({0, 0, 299, 119}, dlg_, 101));
        return edit;
    }
    YStr Path(const char* name = "text.txt") const {
        YStr path;
        path.AssignText((dir_ / name).string().c_str());
        return path;
    }
    void Write(const std::string& bytes) const {
        // Binary mode keeps CR, LF and NUL bytes exactly as given. The temporary stream closes at
        // the end of the statement, so the bytes are in the file before a load follows.
        std::ofstream(dir_ / "text.txt", std::ios::binary) << bytes;
    }
    std::string Read() const {
        std::ifstream in(dir_ / "text.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Loads the file into a fresh editor; the rows, or "refused".
    std::string Load(int kind, int* count, bool recode = false) {
        // A new editor for each load keeps rows of an earlier load out of the result. The count
        // pointer is passed on as it is and may be null.
        YSEdit* edit = Make();
        return edit->LoadText(Path(), count, kind, recode) ? Rows(*edit) : "refused";
    }

    std::filesystem::path dir_;
};

YStr Latin() {
    YStr s;
    s.AssignText("caf\xE9 na\xEFve");
    return s;
}

YStr Japanese() {
    YStr s;
    s.SetWide(u"\u523A\u7E4D", kCharsetSJIS);
    return s;
}

// One row that changes charset several times, so a save has to mark each run and a load has to
// find the same boundaries again.
YStr Mixed() {
    YStr s;
    s.AssignText("ab");
    s.AppendStr(Japanese());
    s.AddChar(0x09, kCharsetControl);
    s.SetText("cd", true);
    return s;
}

TEST_F(SEditFile, RowsComeBackWithTheirCharsetsAndLineEnds) {
    const YStr texts[] = {Latin(), Japanese(), Mixed(), YStr(), Mixed()};
    // Each line end occurs, with an empty row in the middle; the final 0 leaves the last row
    // without a line end, yet it still counts as the fifth.
    const int ends[] = {3, 2, 1, 3, 0};
    YSEdit* edit = Make();
    edit->BeginLoad();
    for (int i = 0; i < 5; ++i)
        edit->AppendLine(texts[i], ends[i]);
    edit->EndLoad();
    const std::string saved = Rows(*edit);
    ASSERT_TRUE(edit->SaveText(Path()));

    int count = -1;
    EXPECT_EQ(Load(kCodePageAnsi, &count), saved);
    EXPECT_EQ(count, 5);
    // The first check compares printed rows; this one compares the strings themselves and also
    // loads with a null count.
    YSEdit* again = Make();
    ASSERT_TRUE(again->LoadText(Path(), nullptr, kCodePageAnsi, false));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(YStr::Equals(*again->lines.RowAt(n), texts[n - 1])) << n;
}

TEST_F(SEditFile, SavingWritesTheSignatureTheMarkerAndTheRows) {
    YSEdit* edit = Make();
    YStr a, b;
    a.AssignText("a");
    b.AssignText("b");
    edit->BeginLoad();
    edit->AppendLine(a, 3);
    edit->AppendLine(b, 2);
    // An empty last row without a line end adds no bytes, so the file stops after "b\n".
    edit->AppendLine(YStr(), 0);
    edit->EndLoad();
    ASSERT_TRUE(edit->SaveText(Path()));
    EXPECT_EQ(Read(), std::string(kHead) + "a\r\nb\n");
    EXPECT_FALSE(edit->SaveText(Path("missing/text.txt")));
    YStr full;
    full.AssignText("/dev/full"); // opens, then every write fails
    EXPECT_FALSE(edit->SaveText(full));
}

// The loop fails write 0, then write 1 and so on, until the chosen number lies past the last write
// and the save succeeds. The final value of failing is therefore the number of writes in one save.
TEST_F(SEditFile, AnyFailedWriteFailsTheSave) {
    YSEdit* edit = Make();
    YStr row;
    row.AssignText("0123456789abcdefghij");
    edit->BeginLoad();
    for (int i = 0; i < 3000; ++i) // several buffers of rows
        edit->AppendLine(row, 3);
    edit->EndLoad();
    int failing = 0;
    for (;; ++failing) {
        yplat::headless::FailFileWrite(failing);
        const bool saved = edit->SaveText(Path());
        // Cleared at once, because in the last round the armed failure is never reached and would
        // otherwise hit a later write.
        yplat::headless::ClearFileWriteFailure();
        if (saved) break;
        // Bounds the loop should the save never succeed.
        ASSERT_LT(failing, 100);
    }
    // Each write of the save failed once in turn, the last flush included.
    EXPECT_GE(failing, 4);
    // Each row is 20 characters plus CR LF, 22 bytes. The exact size also shows that the good save
    // replaced whatever the failed ones had left.
    EXPECT_EQ(Read().size(), std::string(kHead).size() + 3000 * 22);
}

// Version 001 skips its header lines up to the body marker, and a signed file without that marker
// gives only the empty last row. Version 003 is not taken as signed, so its signature line becomes
// text. In the last case ESC, 0x35 and ' ' switch to charset 0x35 from ' ', and the second marker
// switches back.
TEST_F(SEditFile, SignedFiles) {
    const struct {
        std::string file;
        std::string rows;
        int count;
    } cases[] = {
        {std::string(kHead) + "a\r\nb\n", "a|1,3\nb|1,2\n|3,0\n", 2},
        {"$VIRUV/YSTR_TEXT /001\r\nheader one\r\nheader two\r\n$BODY(YSTR_TEXT)\r\na\r\nb\n",
         "a|1,3\nb|1,2\n|3,0\n", 2},
        {"$VIRUV/YSTR_TEXT /002\r\nno body\r\n", "|3,0\n", 0},
        {"$VIRUV/YSTR_TEXT /003\r\nx", "$VIRUV/YSTR_TEXT /003|1,3\nx|3,0\n", 2},
        {std::string(kHead) + "\x1B\x35 \x88\x9F\x1B 5\r\n", "<889F:35>|1,3\n|3,0\n", 1},
    };
    for (const auto& c : cases) {
        Write(c.file);
        // Starting at -1 shows that the load itself stored the count.
        int count = -1;
        EXPECT_EQ(Load(kCodePageAnsi, &count), c.rows) << c.file;
        EXPECT_EQ(count, c.count) << c.file;
    }
}

TEST_F(SEditFile, DamagedSignedRowsLoadRecountedBesideTheGoodOnes) {
    // A damaged row keeps what can still be read and is never dropped, so the count stays 3 even
    // where the row comes out empty. Lengths are given where a row holds a NUL.
    const struct {
        std::string row;
        std::string loaded;
    } cases[] = {
        {std::string("a\x1B\x35", 3), "a"},             // a cut-off marker is dropped
        {"\x1B\x35!\x88\x9F", "<889F:35>"},             // a wrong previous charset
        {"\x1B\x35 \x88", ""},                          // a cut-off character
        {"\x1B\x35 \x88\x9F", "<889F:35>"},             // a run never closed back to ' '
        {"\x1B  ab", "ab"},                             // a marker to the charset in force
        {std::string("a\0b", 3), "a"},                  // counting stops at a NUL byte
        {std::string("\x1B\xFF \x01\x1B \xFF", 7), ""}, // a hidden run only
    };
    for (const auto& c : cases) {
        Write(std::string(kHead) + "fine\r\n" + c.row + "\r\nafter\r\n");
        YSEdit* edit = Make();
        int count = -1;
        ASSERT_TRUE(edit->LoadText(Path(), &count, kCodePageAnsi, false)) << c.loaded;
        EXPECT_EQ(Rows(*edit), "fine|1,3\n" + c.loaded + "|1,3\nafter|1,3\n|3,0\n");
        EXPECT_EQ(count, 3);
        // The repaired row takes the caret, edits, the clipboard and a paint.
        for (int command : {YSEdit::kCmdDown, YSEdit::kCmdRowEnd, YSEdit::kCmdLeft,
                            YSEdit::kCmdRight, YSEdit::kCmdBackspace, YSEdit::kCmdWordLeft,
                            YSEdit::kCmdDeleteForward, YSEdit::kCmdSelectAll, YSEdit::kCmdCopy,
                            YSEdit::kCmdCut, YSEdit::kCmdUndo, YSEdit::kCmdRedo, YSEdit::kCmdUndo})
            edit->ExecuteCommand(command, false);
        edit->Redraw();
        Pump();
        // Taken after the edits, so the round trip covers whatever the commands left of the
        // repaired row, not the row as first loaded.
        const std::string edited = Rows(*edit);
        EXPECT_TRUE(edit->SaveText(Path()));
        EXPECT_EQ(Load(kCodePageAnsi, nullptr), edited) << "saved and read back";
    }
}

// The same tolerance with recoding on: the lone ESC after x is dropped and its neighbours load
// whole.
TEST_F(SEditFile, RecodedSignedFilesLoadDamagedRowsToo) {
    Write(std::string(kHead) + "ab\r\nx\x1B\r\nafter\r\n");
    int count = -1;
    EXPECT_EQ(Load(kCodePageAnsi, &count, true), "ab|1,3\nx|1,3\nafter|1,3\n|3,0\n");
    EXPECT_EQ(count, 3);
}

TEST_F(SEditFile, PlainTextInEachCodePageKind) {
    // The count leaves out the empty row after a final line end, so "a\r\n" gives 1 though two
    // rows exist. Text with no line end at all becomes one row with end 3, and its count is 0.
    const struct {
        std::string file;
        std::string rows;
        int count;
    } cases[] = {
        {"a\r\nb", "a|1,3\nb|3,0\n", 2},
        {"a\r\n", "a|1,3\n|3,0\n", 1},
        {"a\rb\nc\r\n\r\n", "a|1,1\nb|1,2\nc|1,3\n|1,3\n|3,0\n", 4},
        {"whole", "whole|1,3\n|3,0\n", 0},
        {"", "|1,3\n|3,0\n", 0},
    };
    for (int kind : {kCodePageAnsi, kCodePageAnsiKeepLF, kCodePage932, kCodePage949, kCodePage936,
                     kCodePage950}) {
        for (const auto& c : cases) {
            Write(c.file);
            int count = -1;
            EXPECT_EQ(Load(kind, &count), c.rows) << kind << " " << c.file;
            EXPECT_EQ(count, c.count) << kind << " " << c.file;
        }
    }
}

TEST_F(SEditFile, JapanesePlainTextFollowsTheKind) {
    Write("\x8E\x68\r\n");
    EXPECT_EQ(Load(kCodePage932, nullptr), "<8E68:35>|1,3\n|3,0\n");
    EXPECT_EQ(Load(kCodePageAnsi, nullptr).find(":35>"), std::string::npos);
}

// Here the kind is a charset, so bytes are grouped by its character width without conversion: in
// SJIS even "ab" becomes the single code 6162, and an odd last byte is dropped.
TEST_F(SEditFile, PlainTextInACharsetIsTakenAsItsBytes) {
    const struct {
        int charset;
        std::string file;
        std::string rows;
    } cases[] = {
        {kCharsetBasic, "\x80\xE9\r\nb", "<80:20><E9:20>|1,3\nb|3,0\n"},
        {kCharsetBasic, "whole\x80", "whole<80:20>|1,3\n|3,0\n"},
        {kCharsetSJIS,
         "\x88\x9F"
         "ab\r\n",
         "<889F:35><6162:35>|1,3\n|3,0\n"},
        {kCharsetSJIS, "\x88\x9F\x41\r\n", "<889F:35>|1,3\n|3,0\n"}, // a cut-off tail
        {kCharsetHankaku, "\xB1\r\n", "<B1:36>|1,3\n|3,0\n"},
    };
    for (const auto& c : cases) {
        Write(c.file);
        EXPECT_EQ(Load(c.charset, nullptr), c.rows) << c.file;
    }
    // The literal is split because "\x9Fab" would be read as one long hex escape. The same bytes
    // under a code page keep a and b as two basic characters.
    Write("\x88\x9F"
          "ab\r\n");
    EXPECT_EQ(Load(kCodePage932, nullptr), "<889F:35>ab|1,3\n|3,0\n") << "converted";
}

TEST_F(SEditFile, AMissingFileLeavesTheText) {
    YSEdit* edit = Make();
    YStr kept;
    kept.AssignText("kept");
    edit->SetText(kept, true);
    int count = -1;
    EXPECT_FALSE(edit->LoadText(Path("none.txt"), &count, kCodePageAnsi, false));
    // A refused load still sets the count to 0, while the rows stay as they were.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Rows(*edit), "kept|3,0\n");
}

} // namespace
