// The codec's table of hand-built documents opened in the main window as a
// user opens them, one after another: the chart shown after reading (every plane sample, the
// colour rows, the mark table, the back stitches, the comment rows, the fabric
// counts) with the message naming the parts left out, saved again and read
// back the same; or the broken-file report and the chart closed.
#include "ymywin_doc_fixture.h"

#include "tests/chart/ychartdoc_packs.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace doctest;
using doctest::packs::ReadCase;
using doctest::packs::WindowChart;
using doctest::packs::WindowRow;

// The table's charts have a password and ids 0: a user without an id owns them.
bool UserWithoutId(std::u16string&) {
    return false;
}

std::vector<std::uint32_t> SamplesOf(const YDIB* plane) {
    std::vector<std::uint32_t> samples;
    for (int y = 0; plane && y < plane->Height(); ++y)
        for (int x = 0; x < plane->Width(); ++x)
            samples.push_back(plane->GetPixel(x, y));
    return samples;
}

// The chart the window shows; each row's entry and line values from the mark
// table, which must hold the row's colour and mark there.
WindowChart Shown(YMyWin& win) {
    WindowChart w;
    const YADIB* planes = win.stitch.GetEditImage();
    w.d = SamplesOf(planes->D());
    w.a = SamplesOf(planes->A());
    w.b = SamplesOf(planes->B());
    const YStitch_MarkTable& marks = win.stitch.markTable;
    for (int i = 1; i <= win.colorList.Count(); ++i) {
        const YLBItem_Col* item = win.colorList.GetItem(i);
        WindowRow row{item->color,
                      {item->symbol.code, item->symbol.charset},
                      Text(item->name),
                      marks.IndexOfColor(item->color),
                      0,
                      0,
                      0};
        if (const YStitch_MarkTable_Item* entry =
                row.entry > 0 ? marks.Entry(row.entry) : nullptr) {
            EXPECT_EQ(static_cast<std::uint32_t>(entry->color), row.color) << i;
            EXPECT_EQ(entry->mark, row.mark) << i;
            row.lineKind = entry->lineKind;
            row.lineValue1 = entry->lineValue1;
            row.lineValue2 = entry->lineValue2;
        }
        w.rows.push_back(row);
    }
    int used = 0;
    for (int k = 1; k <= YStitch_MarkTable::kMarkedEntries; ++k)
        used += marks.Entry(k)->InUse() ? 1 : 0;
    EXPECT_EQ(used, win.colorList.Count()) << "mark-table entries in use";
    w.backStitches = win.stitch.GetShapeSet()->Count();
    const YSEdit& comment = win.commentEdit;
    for (int n = 1; n <= comment.lines.GetCount(); ++n)
        w.comment.push_back(WideOf(*comment.lines.RowAt(n)));
    w.countX = win.stitch.chartInfo.cloth.countX;
    w.countY = win.stitch.chartInfo.cloth.countY;
    return w;
}

void ExpectSame(const WindowChart& shown, const WindowChart& want) {
    EXPECT_EQ(shown.d, want.d) << "colours";
    EXPECT_EQ(shown.a, want.a) << "colour indices";
    EXPECT_EQ(shown.b, want.b) << "stitch kinds";
    ASSERT_EQ(shown.rows.size(), want.rows.size());
    for (std::size_t i = 0; i < want.rows.size(); ++i) {
        const WindowRow &s = shown.rows[i], &w = want.rows[i];
        EXPECT_EQ(s.color, w.color) << i;
        EXPECT_EQ(s.mark, w.mark) << i;
        EXPECT_EQ(s.name, w.name) << i;
        EXPECT_EQ(s.entry, w.entry) << i;
        EXPECT_EQ(s.lineKind, w.lineKind) << i;
        EXPECT_EQ(s.lineValue1, w.lineValue1) << i;
        EXPECT_EQ(s.lineValue2, w.lineValue2) << i;
    }
    EXPECT_EQ(shown.backStitches, want.backStitches);
    EXPECT_EQ(shown.comment, want.comment);
    EXPECT_EQ(shown.countX, want.countX);
    EXPECT_EQ(shown.countY, want.countY);
}

// The chart with the mark-table entries numbered as in the other, row by row
// (a saved chart reads back with its entries numbered 1, 2, 3 ...).
WindowChart Renumbered(WindowChart w, const WindowChart& as) {
    std::map<std::uint32_t, std::uint32_t> entries{{0, 0}};
    for (std::size_t i = 0; i < w.rows.size() && i < as.rows.size(); ++i) {
        entries[static_cast<std::uint32_t>(w.rows[i].entry)] =
            static_cast<std::uint32_t>(as.rows[i].entry);
        w.rows[i].entry = as.rows[i].entry;
    }
    for (std::uint32_t& index : w.a)
        index = entries.count(index) ? entries[index] : index;
    return w;
}

// The back stitches as the codec reads them from the document.
void ExpectBackStitchesOf(const YShapeSet& shown, const std::filesystem::path& path) {
    YChartDocData data;
    YStr errors;
    int code = 0;
    ASSERT_EQ(YChartDoc_Read(Str(path.string()), data, errors, code), YChartDocRead::kRead);
    ASSERT_EQ(shown.Count(), data.backStitches.Count());
    for (int i = 1; i <= shown.Count(); ++i) {
        const YShape *s = shown.GetAt(i), *r = data.backStitches.GetAt(i);
        EXPECT_EQ(s->type, r->type) << i;
        EXPECT_EQ(s->applicationKind, r->applicationKind) << i;
        EXPECT_EQ(s->colour, r->colour) << i;
        EXPECT_EQ(s->fillColour, r->fillColour) << i;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(s->frame[k], r->frame[k]) << i << " " << k;
    }
}

// One window opens the documents in turn, as a user opens one after another
// (a window a case would make most of the run).
class DocReadTable : public MyWinDocTest {
protected:
    bool Load(const ReadCase& c, const std::string& name, std::vector<Seen>& boxes) {
        bool read = false;
        const doctest::packs::KeyboardScope keyboard(c.keyboard);
        boxes = Answering({1, 1}, [&] { read = Win().LoadChart(PathStr(name)); });
        return read;
    }
    void ExpectRefused(const ReadCase& c, const std::vector<Seen>& boxes) {
        ASSERT_FALSE(boxes.empty());
        const std::u16string broken = u"The file seems to be broken.\n";
        const std::u16string text = boxes.back().text;
        if (c.result == YChartDocRead::kNewer)
            EXPECT_EQ(text, WideOf(Str(c.errors)));
        else if (c.errors)
            EXPECT_EQ(text, broken + WideOf(Str(c.errors)));
        else
            EXPECT_EQ(text.substr(0, broken.size()), broken);
        EXPECT_FALSE(Win().hasChart) << "closed";
    }
    void Open(const ReadCase& c) {
        WriteFile(Path("doc.qxe"), c.pack());
        std::vector<Seen> boxes;
        const bool read = Load(c, "doc.qxe", boxes);
        if (!c.window) {
            EXPECT_FALSE(read);
            ExpectRefused(c, boxes);
            return;
        }
        ASSERT_TRUE(read);
        if (c.lost) {
            YStr text, header;
            YChartDoc_LostMessage(c.lost, text, header);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, WideOf(text));
            EXPECT_NE(Win().stitch.viewOptions & YDBase::kViewModified, 0) << "changed";
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(Win().stitch.viewOptions & YDBase::kViewModified, 0) << "unchanged";
        }
        const WindowChart shown = Shown(Win());
        ExpectSame(shown, c.window());
        ExpectBackStitchesOf(*Win().stitch.GetShapeSet(), Path("doc.qxe"));
        const Bytes shapes = ShapeBytes(*Win().stitch.GetShapeSet());

        std::filesystem::remove(Path("again.qxe"));
        Win().chartPath = PathStr("again.qxe");
        bool saved = false;
        EXPECT_TRUE(Answering({1}, [&] { saved = Win().SaveChart(); }).empty());
        ASSERT_TRUE(saved);
        ASSERT_TRUE(Load(c, "again.qxe", boxes));
        EXPECT_TRUE(boxes.empty()) << "saved without the parts left out";
        const WindowChart again = Shown(Win());
        ExpectSame(again, Renumbered(shown, again));
        EXPECT_EQ(ShapeBytes(*Win().stitch.GetShapeSet()), shapes);
    }
};

TEST_F(DocReadTable, EachDocumentShowsItsChartSavesAndReadsBack) {
    YStitch_SetLoginNameSource(UserWithoutId);
    Win().Hide(); // shown, its tool bars redraw for every state change: most of the run
    for (const ReadCase& c : doctest::packs::ReadCases()) {
        SCOPED_TRACE(c.name);
        Open(c);
    }
}

} // namespace
