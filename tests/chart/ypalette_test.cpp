// Thread palettes loaded from the data file into a palette window, and the
// messages of the three failures.
#include "chart/ypalette.h"
#include "datafile_fixture.h"

#include "chart/ydatafile.h"
#include "imaging/ycoltable.h"
#include "imaging/ypalwin.h"
#include "tests/datagen/datagenfixture.h"
#include "tools/datagen/ydatagen_palette.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace datafiletest;

// A palette text the reader refuses: 256 x 256 cells, more than the B plane numbers.
const char* const kTooManyCells = "@VER\t1.0\n@SIZE\t256\t256\n";

// Builds palette windows in a known state and compares them after a load. The marked variant is
// for failing loads, which must leave both the window and the colour list as they were.
class PaletteTest : public DataFileTest {
protected:
    // A palette window as the main window keeps it before the first palette:
    // the default grid, cells of 60 by 20 pixels.
    std::unique_ptr<YPalWin> MakePalette() {
        auto palette = std::make_unique<YPalWin>();
        palette->Setup(0, 0, 0);
        // One text slot for each of the 110 cells of the default grid, which ExpectUntouched
        // checks as 10 by 11.
        palette->AllocTextTables(10 * 11);
        palette->cellWidth = 60;
        palette->cellHeight = 20;
        return palette;
    }
    // Counts the cells with a name, which stands for the number of cells a palette really filled,
    // since the grid may be larger than its list of colours.
    static int NamedCells(YPalWin& palette) {
        const YSize size = palette.GetImageSize();
        int n = 0;
        for (int x = 0; x < size.width; ++x)
            for (int y = 0; y < size.height; ++y)
                n += palette.CellName(x, y).Count() > 0 ? 1 : 0;
        return n;
    }
    // Walks down each column before going to the next, the order expected of the colour list: with
    // a height of 11, i = 12 is column 1, row 1. White is skipped because the list holds it once,
    // at the front; an all-white grid gives white.
    static COLORREF FirstColour(YPalWin& palette) {
        const YSize size = palette.GetImageSize();
        for (int i = 0; i < size.width * size.height; ++i) {
            const COLORREF c = palette.GetPixelColor(i / size.height, i % size.height);
            if (c != 0xFFFFFF) return c;
        }
        return 0xFFFFFF;
    }
    // Expects exactly the state MakeMarkedPalette leaves: the default grid, the name of the first
    // cell and the single colour in the list.
    static void ExpectUntouched(YPalWin& palette, const YColTableList& colours) {
        EXPECT_EQ(palette.GetImageSize().width, 10);
        EXPECT_EQ(palette.GetImageSize().height, 11);
        EXPECT_EQ(Std(palette.CellName(0, 0)), "kept");
        EXPECT_EQ(colours.GetCount(), 1);
    }
    // A palette window holding a mark of its own and a list with one colour.
    std::unique_ptr<YPalWin> MakeMarkedPalette(YColTableList& colours) {
        auto palette = MakePalette();
        // Text slots count from 1, so slot 1 is the cell that CellName(0, 0) reads.
        palette->tables[YPalWin::kTableNames]->GetAt(1)->AssignText("kept");
        colours.AppendColour(0x123456);
        return palette;
    }
    const YStr data_ = Str(ytest::DataFile().c_str());
};

// Compares each packed palette with the CSV table it is generated from, so a change to either side
// without the other shows up here.
TEST_F(PaletteTest, EveryPaletteOfTheDataFileLoadsWithTheCellsOfItsTable) {
    for (const YPaletteSource& source : kYPaletteSources) {
        SCOPED_TRACE(source.file);
        const auto rows = datagentest::ReadCsv(ytest::DataSourceDir() / source.file);
        auto palette = MakePalette();
        YColTableList colours;
        // Starts at a value that is no expected result, so the check below proves the call set it.
        int code = -1;
        ASSERT_TRUE(YPalette_LoadFromData(code, data_, source.code, palette.get(), &colours));
        EXPECT_EQ(code, kYPaletteLoaded);
        EXPECT_EQ(NamedCells(*palette), static_cast<int>(rows.size()));
        // The zoom must still be the cell size set in MakePalette: loading replaces the grid but
        // not how large its cells are drawn.
        EXPECT_EQ(palette->ZoomX(), 60.0);
        EXPECT_EQ(palette->ZoomY(), 20.0);
        int white = 0;
        for (const auto& row : rows)
            white += row.r == 255 && row.g == 255 && row.b == 255 ? 1 : 0;
        ASSERT_GT(colours.GetCount(), 0);
        EXPECT_EQ(colours.ColourAt(0), 0xFFFFFFu) << "white first";
        // White cells add no entry beyond the leading one. A table of 100 rows with 2 white ones
        // gives 1 + 100 - 2 = 99 colours.
        EXPECT_EQ(colours.GetCount(), 1 + static_cast<int>(rows.size()) - white);
        EXPECT_EQ(colours.ColourAt(1), FirstColour(*palette)) << "then column by column";
        EXPECT_EQ(FileCount(temp_), 0) << "the extracted entry is deleted";
    }
}

// The number after the three colour parts is the mark. Of red with mark 0, green with 3 and blue
// with 4, only green is dropped, which leaves white, red and blue. As COLORREF values red is
// 0x0000FF and blue 0xFF0000.
TEST_F(PaletteTest, MarkedCellsStayOutOfTheColourList) {
    const std::string text = "@VER\t1.0\n@SIZE\t1\t3\n"
                             "#1\t255\t0\t0\t0\tA\t\t\n#2\t0\t255\t0\t3\tB\t\t\n"
                             "#3\t0\t0\t255\t4\tC\t\t\n@BR\n";
    const YStr pack = MakePack("marks.dat", {{"PALDEF_7", text, kYDocPackGzip}});
    auto palette = MakePalette();
    YColTableList colours;
    int code = -1;
    ASSERT_TRUE(YPalette_LoadFromData(code, pack, 7, palette.get(), &colours));
    ASSERT_EQ(colours.GetCount(), 3);
    EXPECT_EQ(colours.ColourAt(1), 0x0000FFu);
    EXPECT_EQ(colours.ColourAt(2), 0xFF0000u) << "mark 3 is left out, mark 4 kept";
    EXPECT_TRUE(YPalette_LoadFromData(code, pack, 7, palette.get(), nullptr)) << "no list";
}

// The palette code selects the prepared entry, and code is the result expected from loading it.
struct FailureCase {
    const char* what;
    int paletteCode;
    int code;
};

// The pack with the unpacked size of an entry's header replaced.
void SetUnpackedSize(const YStr& pack, const std::string& name, std::uint32_t size) {
    const fs::path path(Std(pack));
    std::string bytes;
    {
        // The inner scope closes this stream before WriteBytes writes to the same path.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Reads n bytes, lowest first. The cast to uint8_t comes before widening, because a negative
    // char would otherwise be sign-extended and spoil the higher bytes.
    const auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
        return v;
    };
    // Entries start at offset 48, each with a 26-byte header followed by its name and its stored
    // data. The condition makes sure a whole header is left before its fields are read.
    for (std::size_t at = 48; at + 26 <= bytes.size();) {
        const std::uint32_t nameLength = le(at + 24, 2);
        // Compares the full stored name, so a longer name that merely begins with the wanted one
        // does not match.
        if (bytes.compare(at + 26, nameLength, name) == 0) {
            // The unpacked size is the four bytes at offset 8 of the header, lowest byte first.
            // The length of the file stays the same, so no other entry moves.
            for (int i = 0; i < 4; ++i)
                bytes[at + 8 + i] = static_cast<char>(size >> (8 * i));
            WriteBytes(path, bytes);
            return;
        }
        // Offset 4 holds the stored length. An entry at 48 with an 8-letter name and 40 stored
        // bytes is followed by one at 48 + 26 + 8 + 40 = 122.
        at += 26 + nameLength + le(at + 4, 4);
    }
    ADD_FAILURE() << name << " not in the pack";
}

// Entries 5 and 6 hold the same valid text and differ only in the size they claim, so the limit
// alone decides: a claim equal to it loads, and one more is refused as not extracted. The empty
// entry does extract and fails only when it is read, hence its different code.
TEST_F(PaletteTest, FailuresKeepTheOldPaletteAndGiveTheirCode) {
    const std::string palette = "@VER\t1.0\n@SIZE\t1\t1\n#1\t1\t2\t3\t0\tA\t\t\n@BR\n";
    const YStr pack = MakePack("bad.dat", {{"PALDEF_1", kTooManyCells, kYDocPackGzip},
                                           {"PALDEF_3", "", 0},
                                           {"PALDEF_5", palette, kYDocPackGzip},
                                           {"PALDEF_6", palette, kYDocPackGzip}});
    // Claims to expand beyond the limit; the stream itself is whole.
    SetUnpackedSize(pack, "PALDEF_5", static_cast<std::uint32_t>(kYDataEntryLimit + 1));
    SetUnpackedSize(pack, "PALDEF_6", static_cast<std::uint32_t>(kYDataEntryLimit));
    int loadedCode = -1;
    auto whole = MakePalette();
    EXPECT_TRUE(YPalette_LoadFromData(loadedCode, pack, 6, whole.get(), nullptr))
        << "a claim at the limit passes";
    const FailureCase cases[] = {
        {"more cells than a palette holds", 1, kYPaletteNotRead},
        {"empty text", 3, kYPaletteNotRead},
        {"entry past the expansion limit", 5, kYPaletteNotExtracted},
        {"no such entry", 2, kYPaletteNotExtracted},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        YColTableList colours;
        // A fresh marked window for each case, so that damage done by one failure cannot hide in
        // the next.
        auto palette = MakeMarkedPalette(colours);
        int code = -1;
        EXPECT_FALSE(YPalette_LoadFromData(code, pack, c.paletteCode, palette.get(), &colours));
        EXPECT_EQ(code, c.code);
        ExpectUntouched(*palette, colours);
        EXPECT_EQ(FileCount(temp_), 0);
    }
}

// A code without an entry and a data file that does not exist give the same result code, so
// callers cannot tell the two apart by it.
TEST_F(PaletteTest, APaletteTheDataFileLacksIsAMissingEntry) {
    for (const int paletteCode : {2, 0, 6, 99}) {
        YColTableList colours;
        auto palette = MakeMarkedPalette(colours);
        int code = -1;
        EXPECT_FALSE(YPalette_LoadFromData(code, data_, paletteCode, palette.get(), &colours));
        EXPECT_EQ(code, kYPaletteNotExtracted) << paletteCode;
        ExpectUntouched(*palette, colours);
    }
    YColTableList colours;
    auto palette = MakeMarkedPalette(colours);
    int code = -1;
    EXPECT_FALSE(YPalette_LoadFromData(code, Path("missing.dat"), 1, palette.get(), &colours));
    EXPECT_EQ(code, kYPaletteNotExtracted) << "no data file";
}

// The data file and palette code 1 are both good here, so the unusable temporary folder is the
// only reason for the failure.
TEST_F(PaletteTest, NoTemporaryFolderGivesCode1) {
    UseTempFolder(dir_ / "no-such-folder");
    YColTableList colours;
    auto palette = MakeMarkedPalette(colours);
    int code = -1;
    EXPECT_FALSE(YPalette_LoadFromData(code, data_, 1, palette.get(), &colours));
    EXPECT_EQ(code, kYPaletteNoTempFile);
    ExpectUntouched(*palette, colours);
}

// Setup was not called, so there is no picture to load into. The call returns false and yet the
// code is kYPaletteLoaded: success has to be judged by the return value, not by the code alone.
TEST_F(PaletteTest, AWindowWithoutPictureLoadsNothing) {
    YPalWin palette;
    int code = -1;
    EXPECT_FALSE(YPalette_LoadFromData(code, data_, 1, &palette, nullptr));
    EXPECT_EQ(code, kYPaletteLoaded);
    const YADIB* planes = palette.GetBaseImage();
    EXPECT_TRUE(!planes || !planes->D());
}

// One failure in one language, with the text and the title the message box must show.
struct MessageCase {
    int language;
    int code;
    YStr text;
    YStr header;
};

TEST_F(PaletteTest, LoadShowsTheFailureInTheInterfaceLanguage) {
    const YStr bad = MakePack("bad.dat", {{"PALDEF_1", kTooManyCells, kYDocPackGzip}});
    const YStr english = Str("Loading Palette");
    const YStr japanese = Japanese(u"パレットの読込");
    const MessageCase cases[] = {
        {kUILanguageEnglish, kYPaletteNoTempFile, Str("Failed to create temporary file."), english},
        {kUILanguageJapanese, kYPaletteNoTempFile,
         Japanese(u"一時ファイルの作成ができませんでした。"), japanese},
        {kUILanguageEnglish, kYPaletteNotExtracted, Str("Failed to extract data file."), english},
        {kUILanguageJapanese, kYPaletteNotExtracted,
         Japanese(u"データファイルの取り出しができませんでした。"), japanese},
        {kUILanguageEnglish, kYPaletteNotRead, Str("Failed to read the palette data."), english},
        {kUILanguageJapanese, kYPaletteNotRead,
         Japanese(u"パレットデータの読み込みができませんでした。"), japanese},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.code));
        YSetUILanguage(c.language);
        // Set in each round, because an earlier case may have pointed it at the missing folder,
        // and the later failures need a working one to get past that step.
        UseTempFolder(c.code == kYPaletteNoTempFile ? dir_ / "no-such-folder" : temp_);
        // Each failure has its own trigger: the missing folder, palette 2, which the data file
        // lacks, or the prepared pack whose entry extracts but cannot be read.
        const YStr& pack = c.code == kYPaletteNotRead ? bad : data_;
        const int paletteCode = c.code == kYPaletteNotExtracted ? 2 : 1;
        auto palette = MakePalette();
        // Starts as true so that the false checked below must come from the call; the success test
        // starts from false for the same reason.
        bool loaded = true;
        const ShownBox box = RunShowingBox(
            [&] { loaded = YPalette_Load(palette.get(), dlg_, pack, paletteCode, nullptr); });
        EXPECT_FALSE(loaded);
        ASSERT_TRUE(box.shown);
        EXPECT_TRUE(YStr::Equals(box.text, c.text)) << Std(box.text);
        EXPECT_TRUE(YStr::Equals(box.header, c.header)) << Std(box.header);
        EXPECT_EQ(box.kind, 1024u);
        EXPECT_EQ(box.owner, dlg_);
    }
}

TEST_F(PaletteTest, LoadShowsNothingWhenThePaletteLoads) {
    auto palette = MakePalette();
    YColTableList colours;
    bool loaded = false;
    const ShownBox box =
        RunShowingBox([&] { loaded = YPalette_Load(palette.get(), dlg_, data_, 20, &colours); });
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(box.shown);
    // More than one entry means that the list got palette colours besides the leading white.
    EXPECT_GT(colours.GetCount(), 1);
}

} // namespace

namespace {

using namespace datafiletest;

// These tests only ask whether an entry exists, so they need the data file but no palette window.
class PaletteEntryTest : public DataFileTest {
protected:
    const YStr data_ = Str(ytest::DataFile().c_str());
};

TEST_F(PaletteEntryTest, TheDataFileHoldsEveryPaletteButTwo) {
    for (const int code : {1, 3, 4, 5, 20, 21})
        EXPECT_TRUE(YPalette_InDataFile(data_, code)) << code;
    for (const int code : {2, 0, 6})
        EXPECT_FALSE(YPalette_InDataFile(data_, code)) << code;
    EXPECT_FALSE(YPalette_InDataFile(Path("missing.dat"), 1));
}

// The answer is kept for each pair of data file and palette code, both when the entry exists and
// when it does not. The pack is rewritten under the same name with entry 8 in place of 7, and
// still neither answer changes; a data file replaced during a run is therefore not noticed here.
TEST_F(PaletteEntryTest, TheAnswerIsLookedUpOnce) {
    const YStr pack = MakePack("once.dat", {{"PALDEF_7", "x"}});
    EXPECT_TRUE(YPalette_InDataFile(pack, 7));
    EXPECT_FALSE(YPalette_InDataFile(pack, 8));
    MakePack("once.dat", {{"PALDEF_8", "x"}});
    EXPECT_TRUE(YPalette_InDataFile(pack, 7)) << "kept";
    EXPECT_FALSE(YPalette_InDataFile(pack, 8)) << "kept";
}

} // namespace
