// Damaged copies of charts saved through the main window: each entry cut,
// flipped at several offsets, zeroed, swapped with another and replaced by
// another. A copy opens when its information, colour table and colour plane
// read, showing exactly what the file still holds, with one message naming the
// parts left out and the chart marked changed; else it is refused. Opening
// writes nothing.
#include "chart_snapshot.h"
#include "ymywin_doc_fixture.h"

#include "chart/ystitch_info.h"
#include "chart/ystitch_overlay.h"
#include "foundation/ycharset.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace doctest {
namespace {

using chartsnap::ChartSnapshot;

// COLORREF keeps red in its low byte and blue in the third, so 0x0000E0 is a red of 224 and
// 0xE00000 a blue of 224. ExpectLoosely builds its values with RGB, which has the same order.
constexpr COLORREF kRed = 0x0000E0;
constexpr COLORREF kBlue = 0xE00000;
constexpr COLORREF kGreen = 0x00A000;
// The bytes before the first entry. Parse keeps them as they are and Build writes them back
// unread.
constexpr std::size_t kPackHead = 48;
// The fixed part of an entry, before its name; its data follows the name with no padding, so an
// entry takes 26 + name length + stored size bytes.
constexpr std::size_t kEntryHead = 26;

// An entry as stored: its header (flags, value, sizes, name length), its name
// and its data as they are in the file.
struct Stored {
    // Little-endian fields that the helpers use: flags at 0 (bit 2 set when the data is
    // compressed), the stored size at 4, the expanded size at 8 and the name length at 24. Code
    // that changes the length of data has to correct the sizes here, because Build doesn't.
    Bytes head;
    std::string name;
    Bytes data;
};

// A chart file split into its entries, in file order. The damages change a copy of it or cut the
// bytes it builds; the order matters because a cut also removes whatever follows.
struct Pack {
    Bytes head;
    std::vector<Stored> entries;

    // Finds the first entry of that name. A missing name is a non-fatal failure, so a reference
    // must still be returned; the first entry stands in, and the pack must have at least one.
    Stored& operator[](const std::string& name) {
        for (Stored& e : entries)
            if (e.name == name) return e;
        ADD_FAILURE() << "no entry " << name;
        return entries.front();
    }
    const Stored& operator[](const std::string& name) const {
        // The lookup changes nothing, so the const form can borrow the other one and hand its
        // result out as const.
        return const_cast<Pack&>(*this)[name];
    }
    // The reverse of Parse: head, then header, name and data of the entries in order. Sizes are
    // not recomputed, so the file says whatever the headers say, even when the data was changed.
    Bytes Build() const {
        Bytes out = head;
        for (const Stored& e : entries) {
            out.insert(out.end(), e.head.begin(), e.head.end());
            out.insert(out.end(), e.name.begin(), e.name.end());
            out.insert(out.end(), e.data.begin(), e.data.end());
        }
        return out;
    }
    // Where the entry's data begins in the file.
    std::size_t DataAt(const std::string& name) const {
        // Adds up the entries before the one looked for, then its own header and name. A first
        // entry with a name of three letters has its data at 48 + 26 + 3 = 77. A name that isn't
        // there gives the length of the whole file.
        std::size_t at = head.size();
        for (const Stored& e : entries) {
            at += kEntryHead + e.name.size();
            if (e.name == name) return at;
            at += e.data.size();
        }
        return at;
    }
};

// Walks the file from header to header: the stored size and the name length found in one entry
// give the start of the next. SaveChart checks that Build gives the same bytes back.
Pack Parse(const Bytes& file) {
    Pack p;
    p.head.assign(file.begin(), file.begin() + kPackHead);
    // Stops when fewer than 26 bytes are left, as no further header fits there.
    for (std::size_t at = kPackHead; at + kEntryHead <= file.size();) {
        Stored e;
        const auto stored = static_cast<std::size_t>(GetLe(file, at + 4, 4));
        const auto nameLength = static_cast<std::size_t>(GetLe(file, at + 24, 2));
        const auto begin = file.begin() + static_cast<long>(at);
        e.head.assign(begin, begin + kEntryHead);
        e.name.assign(begin + kEntryHead, begin + static_cast<long>(kEntryHead + nameLength));
        e.data.assign(begin + static_cast<long>(kEntryHead + nameLength),
                      begin + static_cast<long>(kEntryHead + nameLength + stored));
        p.entries.push_back(std::move(e));
        at += kEntryHead + nameLength + stored;
    }
    return p;
}

// The entry's content (flags, value, sizes and data) in another's place.
void TakeContent(Stored& to, const Stored& from) {
    // The first 12 bytes are the flags, the value and both sizes, which belong to the data. The
    // rest stays, above all the name length at 24: it has to match the name that is kept, or the
    // next entry would be looked for in the wrong place.
    std::copy(from.head.begin(), from.head.begin() + 12, to.head.begin());
    to.data = from.data;
}

// The data as the reader gets it: expanded when stored compressed.
Bytes Expanded(const Stored& e) {
    // The test is on the flag and not on the entry's name, so it still holds after TakeContent has
    // moved the flags along with the data.
    return (GetLe(e.head, 0, 2) & 2) ? Gunzip(e.data) : e.data;
}

using Damage = std::function<Bytes(const Pack&)>;

// The file cut inside the entry's data after kept bytes (negative: all but
// that many), the entries after it cut off.
Damage Cut(const std::string& name, long kept) {
    // Works on the built bytes, so the entry's header still gives the full size while the data is
    // short. With 100 bytes of data, a kept of 1 leaves 1 byte and a kept of -1 leaves 99.
    return [=](const Pack& p) {
        const long size = static_cast<long>(p[name].data.size());
        Bytes file = p.Build();
        file.resize(p.DataAt(name) + static_cast<std::size_t>(kept < 0 ? size + kept : kept));
        return file;
    };
}
// The file ending before the entry.
Damage CutBefore(const std::string& name) {
    return [=](const Pack& p) {
        Bytes file = p.Build();
        // Steps back from the data over the name and the header, so the file ends with the last
        // byte of the entry before and looks like a shorter file with no torn entry.
        file.resize(p.DataAt(name) - kEntryHead - name.size());
        return file;
    };
}
Damage CutHalf(const std::string& name) {
    // The size is known only once a pack is given, so the cut is made inside the function and
    // called at once. An odd size rounds down: 5 bytes keep 2.
    return [=](const Pack& p) { return Cut(name, static_cast<long>(p[name].data.size() / 2))(p); };
}
// A byte of the entry's data inverted (negative: from its end).
Damage Flip(const std::string& name, long offset) {
    // The pack is taken by value, here and in the damages below that edit entries: the caller's
    // pack stays whole for the next row.
    return [=](Pack p) {
        Bytes& data = p[name].data;
        const long at = offset < 0 ? static_cast<long>(data.size()) + offset : offset;
        // XOR with 0xFF changes all eight bits, so the byte is sure to differ. at() throws on an
        // offset outside the data instead of writing past it. With 100 bytes, -2 means byte 98.
        data.at(static_cast<std::size_t>(at)) ^= 0xFF;
        return p.Build();
    };
}
// A byte of the entry's data inverted where the bytes are first found.
Damage FlipAt(const std::string& name, Bytes found) {
    return [=](Pack p) {
        Bytes& data = p[name].data;
        const auto at = std::search(data.begin(), data.end(), found.begin(), found.end());
        EXPECT_NE(at, data.end()) << name;
        // Just the first byte of the match is inverted: the count 3 of kAuthorCount becomes 252,
        // and the -3 of kClothMarker becomes -254. The test against end() keeps a failed search
        // from writing past the data.
        if (at != data.end()) *at ^= 0xFF;
        return p.Build();
    };
}
// The entry's expanded data cut after kept bytes (negative: all but that
// many) and stored again compressed, whole.
Damage CutUnpacked(const std::string& name, long kept) {
    // Unlike Cut, this leaves a sound file: the stream unpacks and the sizes agree, so what is
    // damaged is the content itself. It reaches the code that reads the records, not the code that
    // unpacks them.
    return [=](Pack p) {
        Stored& e = p[name];
        Bytes data = Expanded(e);
        data.resize(
            static_cast<std::size_t>(kept < 0 ? static_cast<long>(data.size()) + kept : kept));
        e.data = Gzip(data);
        // Writes a size as four bytes, lowest first: 300 is stored as 2C 01 00 00.
        const auto put = [&](std::size_t at, std::size_t v) {
            for (int i = 0; i < 4; ++i)
                e.head[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put(4, e.data.size());
        put(8, data.size());
        // An entry that was stored plain is compressed now, so the flag has to say so, or the gzip
        // bytes would be taken for the content.
        e.head[0] |= 2;
        return p.Build();
    };
}
Damage Zero(const std::string& name) {
    return [=](Pack p) {
        Bytes& data = p[name].data;
        // The length stays the same, so the header remains right and the entries after this one
        // are still found.
        std::fill(data.begin(), data.end(), 0);
        return p.Build();
    };
}
Damage Swap(const std::string& a, const std::string& b) {
    return [=](Pack p) {
        // A copy, not a reference: the next line overwrites the entry, and its old content is
        // still needed for the other one.
        const Stored first = p[a];
        TakeContent(p[a], p[b]);
        TakeContent(p[b], first);
        return p.Build();
    };
}
Damage Replace(const std::string& name, const std::string& by) {
    // The entry copied from stays where it is, so the file then holds the same content under two
    // names.
    return [=](Pack p) {
        TakeContent(p[name], p[by]);
        return p.Build();
    };
}

// What the window shows of the whole chart, changed as the damaged file has it.
using Holds = std::function<void(ChartSnapshot&, const Pack& damaged)>;

// One damage with its expected outcome. When opens is false, refusal counts and lost and holds are
// not looked at; when it is true, lost is the exact set of parts the message must name, and 0
// means no message at all.
struct Row {
    const char* what;
    Damage damage;
    bool opens;
    unsigned lost;       // opened: the parts left out
    const char* refusal; // refused: the list of the report; null for any
    Holds holds;         // opened: what else the file holds otherwise
    // False: the colour plane or the comment holds another entry's data, so
    // the cells and the comment are as that data reads (a grey plane as
    // grey), the rest as saved.
    bool exact = true;
};

// The first back stitches only.
Holds FirstStitches(std::size_t n) {
    // Shortens the list from its end, so the order of the saved shapes decides which stay. The
    // chart has three; n must not be larger.
    return [=](ChartSnapshot& s, const Pack&) { s.backStitches.resize(n); };
}

// Each pixel's stitch kind is the sample of the damaged file's entry.
Holds KindsFrom(const std::string& name) {
    return [=](ChartSnapshot& s, const Pack& damaged) {
        // Looks the name up in the damaged pack, so after a swap or a replacement "ATTR2" gives
        // the samples that now stand under that name. There must be one sample for each snapshot
        // cell, which is a pixel: 12 x 8 = 96 here.
        const Picture picture = DecodePng(Expanded(damaged[name]));
        ASSERT_EQ(picture.samples.size(), s.cells.size());
        for (std::size_t i = 0; i < s.cells.size(); ++i)
            s.cells[i].kind = picture.samples[i];
    };
}

constexpr unsigned kComment = kChartDocLostComment;
constexpr unsigned kStitches = kChartDocLostBackStitches;
constexpr unsigned kIndices = kChartDocLostIndices;
constexpr unsigned kKinds = kChartDocLostKinds;
constexpr unsigned kSomeStitches = kChartDocLostSomeBackStitches;
// What comes before the first shape record. Keeping just these 12 bytes leaves a shape file
// without a record, so all the back stitches are lost and not merely some.
constexpr long kShapeFileHead = 12;
// Counted from the end of the expanded data. Cutting 212 bytes removes this record alone and keeps
// three stitches; cutting 213 also takes the last byte of the third stitch's record, which leaves
// two.
constexpr long kShapeEnd = 212; // the set's closing record

// The lists as they follow "The file seems to be broken." in the report; Open puts that line in
// front before it compares.
const char* const kNoImg = "No IMG Block.\n";
const char* const kNoPal = "No PAL Block.\n";
const char* const kNoInf = "No INF Block.\n";

// The fabric record's marker (-3) and the first string's count (the author
// "Ann") in the information.
const Bytes kClothMarker{0xFD, 0xFF, 0xFF, 0xFF};
// The 'A' is part of the pattern so that another 3 stored earlier in the information isn't taken
// for the author's count.
const Bytes kAuthorCount{3, 0, 0, 0, 'A'};

std::vector<Row> Rows() {
    // An empty function: Expected skips it, so beyond the parts named in lost the chart must be as
    // it was saved.
    const Holds same;
    std::vector<Row> rows = {
        // Cuts: an entry cut short and every entry after it gone.
        {"INF cut", CutHalf("INF"), false, 0, kNoInf, same},
        {"THUMBNAIL cut: the planes after it gone", CutHalf("THUMBNAIL"), false, 0, nullptr, same},
        {"ATTR cut: the colour plane gone", CutHalf("ATTR"), false, 0, nullptr, same},
        {"IMG cut", CutHalf("IMG"), false, 0, nullptr, same},
        {"ATTR2 cut: the colour table gone", CutHalf("ATTR2"), false, 0, kNoPal, same},
        {"CTBL cut", CutHalf("CTBL"), false, 0, kNoPal, same},
        {"BACKQXE2 cut after 1 byte", Cut("BACKQXE2", 1), true, kStitches | kComment, nullptr,
         same},
        {"BACKQXE2 cut in half", CutHalf("BACKQXE2"), true, kStitches | kComment, nullptr, same},
        {"BACKQXE2 cut before its last byte", Cut("BACKQXE2", -1), true, kStitches | kComment,
         nullptr, same},
        {"BACKQXE2 whole, COMMENT cut off", CutBefore("COMMENT"), true, kComment, nullptr, same},
        // Cut inside the shape file: the whole records before the cut kept.
        {"BACKQXE2's shapes cut after their file head", CutUnpacked("BACKQXE2", kShapeFileHead),
         true, kStitches, nullptr, same},
        {"BACKQXE2's shapes cut inside the last record", CutUnpacked("BACKQXE2", -kShapeEnd - 1),
         true, kSomeStitches, nullptr, FirstStitches(2)},
        {"BACKQXE2's shapes cut inside their closing record", CutUnpacked("BACKQXE2", -1), true,
         kSomeStitches, nullptr, same},
        {"BACKQXE2's shapes without their closing record", CutUnpacked("BACKQXE2", -kShapeEnd),
         true, kSomeStitches, nullptr, same},
        {"COMMENT cut after 1 byte", Cut("COMMENT", 1), true, kComment, nullptr, same},
        {"COMMENT cut in half", CutHalf("COMMENT"), true, kComment, nullptr, same},
        {"COMMENT cut before its last byte", Cut("COMMENT", -1), true, kComment, nullptr, same},

        // Flips.
        {"INF version flipped: a newer chart", Flip("INF", 0), false, 0, nullptr, same},
        {"INF date flipped", Flip("INF", 20), true, 0, nullptr, same},
        {"INF string count flipped", FlipAt("INF", kAuthorCount), false, 0, kNoInf, same},
        {"INF fabric marker flipped", FlipAt("INF", kClothMarker), false, 0, "No FB2 Block.\n",
         same},
        {"THUMBNAIL flipped at 0", Flip("THUMBNAIL", 0), true, 0, nullptr, same},
        {"THUMBNAIL flipped at 40", Flip("THUMBNAIL", 40), true, 0, nullptr, same},
        {"ATTR flipped at 0", Flip("ATTR", 0), true, kIndices, nullptr, same},
        {"ATTR flipped at 17", Flip("ATTR", 17), true, kIndices, nullptr, same},
        {"ATTR flipped at 40", Flip("ATTR", 40), true, kIndices, nullptr, same},
        {"ATTR flipped 20 from its end", Flip("ATTR", -20), true, kIndices, nullptr, same},
        {"IMG flipped at 0", Flip("IMG", 0), false, 0, kNoImg, same},
        {"IMG flipped at 17", Flip("IMG", 17), false, 0, kNoImg, same},
        {"IMG flipped at 40", Flip("IMG", 40), false, 0, kNoImg, same},
        {"IMG flipped 20 from its end", Flip("IMG", -20), false, 0, kNoImg, same},
        {"ATTR2 flipped at 0", Flip("ATTR2", 0), true, kKinds, nullptr, same},
        {"ATTR2 flipped at 17", Flip("ATTR2", 17), true, kKinds, nullptr, same},
        {"ATTR2 flipped at 40", Flip("ATTR2", 40), true, kKinds, nullptr, same},
        {"ATTR2 flipped 20 from its end", Flip("ATTR2", -20), true, kKinds, nullptr, same},
        {"CTBL count flipped", Flip("CTBL", 0), false, 0, kNoPal, same},
        {"CTBL count's high byte flipped", Flip("CTBL", 3), false, 0, kNoPal, same},
        {"CTBL first name length flipped", Flip("CTBL", 14), false, 0, kNoPal, same},
        {"BACKQXE2 flipped at 0", Flip("BACKQXE2", 0), true, kStitches, nullptr, same},
        {"BACKQXE2 flipped at 20", Flip("BACKQXE2", 20), true, kStitches, nullptr, same},
        {"BACKQXE2 flipped at 100", Flip("BACKQXE2", 100), true, kStitches, nullptr, same},
        {"BACKQXE2 flipped at 150", Flip("BACKQXE2", 150), true, kStitches, nullptr, same},
        {"BACKQXE2 flipped in its length", Flip("BACKQXE2", -2), true, kStitches, nullptr, same},
        {"COMMENT flipped at 0", Flip("COMMENT", 0), true, kComment, nullptr, same},
        {"COMMENT flipped at 12", Flip("COMMENT", 12), true, kComment, nullptr, same},
        {"COMMENT flipped in its check", Flip("COMMENT", -6), true, kComment, nullptr, same},
        {"COMMENT flipped in its length", Flip("COMMENT", -2), true, kComment, nullptr, same},

        // Zeroed.
        {"INF zeroed", Zero("INF"), false, 0, "No FB2 Block.\n", same},
        {"THUMBNAIL zeroed", Zero("THUMBNAIL"), true, 0, nullptr, same},
        {"ATTR zeroed", Zero("ATTR"), true, kIndices, nullptr, same},
        {"IMG zeroed", Zero("IMG"), false, 0, kNoImg, same},
        {"ATTR2 zeroed", Zero("ATTR2"), true, kKinds, nullptr, same},
        {"CTBL zeroed", Zero("CTBL"), false, 0, kNoPal, same},
        {"BACKQXE2 zeroed", Zero("BACKQXE2"), true, kStitches, nullptr, same},
        {"COMMENT zeroed", Zero("COMMENT"), true, kComment, nullptr, same},

        // Swapped.
        {"INF and CTBL swapped", Swap("INF", "CTBL"), false, 0, nullptr, same},
        {"THUMBNAIL and ATTR2 swapped", Swap("THUMBNAIL", "ATTR2"), true, kKinds, nullptr, same},
        {"IMG and ATTR swapped: the colours are the index plane's samples as grey",
         Swap("IMG", "ATTR"), true, kIndices, nullptr, same, false},
        {"ATTR and ATTR2 swapped: the kinds are the index plane's samples", Swap("ATTR", "ATTR2"),
         true, 0, nullptr, KindsFrom("ATTR2")},
        {"IMG and THUMBNAIL swapped: the thumbnail's picture, the planes of another size",
         Swap("IMG", "THUMBNAIL"), true, kIndices | kKinds, nullptr, same, false},
        {"BACKQXE2 and COMMENT swapped", Swap("BACKQXE2", "COMMENT"), true, kStitches, nullptr,
         same, false},

        // Replaced by another entry.
        {"INF replaced by CTBL", Replace("INF", "CTBL"), false, 0, nullptr, same},
        {"THUMBNAIL replaced by IMG", Replace("THUMBNAIL", "IMG"), true, 0, nullptr, same},
        {"ATTR replaced by IMG", Replace("ATTR", "IMG"), true, kIndices, nullptr, same},
        {"IMG replaced by ATTR2: the colours are the kind plane's samples as grey",
         Replace("IMG", "ATTR2"), true, 0, nullptr, same, false},
        {"ATTR2 replaced by ATTR: the kinds are the index plane's samples",
         Replace("ATTR2", "ATTR"), true, 0, nullptr, KindsFrom("ATTR2")},
        {"CTBL replaced by INF", Replace("CTBL", "INF"), false, 0, kNoPal, same},
        {"BACKQXE2 replaced by COMMENT", Replace("BACKQXE2", "COMMENT"), true, kStitches, nullptr,
         same},
        {"COMMENT replaced by BACKQXE2", Replace("COMMENT", "BACKQXE2"), true, 0, nullptr, same,
         false},
    };
    return rows;
}

// SaveChart makes a chart and keeps it twice, as the window shows it (whole_) and as its file is
// built (saved_). Open then damages a copy of saved_, loads it and compares the window with whole_
// less the parts lost. SaveChart has to come first, and one call serves any number of rows because
// Open changes neither member.
class DocDamagedTest : public MyWinDocTest {
protected:
    // A chart of 6 x 4 stitches with three colours: full crosses, a petite, a
    // quarter, a three-quarter and a half cross; a back stitch, a French knot and
    // a four-sided stitch; a comment of two rows, a title, an author and a
    // password; a beads chart when asked. Saved and opened again.
    void SaveChart(const std::string& name, bool beads) {
        YMyWin& win = Win();
        YStitch& view = win.stitch;
        // Two pixels to a stitch in both directions, so 6 x 4 stitches are 12 x 8 pixels.
        ASSERT_TRUE(view.CreateImage(12, 8, 24));
        view.ImageReplaced(true);
        // The test of all rows calls this twice in the same window; the colours of the chart
        // before must not stay in the tables, and the numbering starts again at 1.
        view.markTable.Clear();
        win.colorList.Clear();
        win.nextColorNumber = 1;
        // The colours come before the stitches: Stitch looks up each colour's index in markTable.
        ASSERT_TRUE(win.AddColor(kRed, Str("321 Red"), nullptr, false, false));
        ASSERT_TRUE(win.AddColor(kBlue, Str("820 Blue"), nullptr, false, false));
        ASSERT_TRUE(win.AddColor(kGreen, Str("699 Green"), nullptr, false, false));
        Stitch(0, 0, kRed, YStitch::kFullCross, 0xF);
        Stitch(1, 0, kRed, YStitch::kFullCross, 0xF);
        Stitch(2, 0, kBlue, YStitch::kFullCross, 0xF);
        Stitch(0, 1, kRed, YStitch::kPetite, 0x1);
        Stitch(1, 1, kBlue, YStitch::kQuarter, 0x2);
        Stitch(2, 1, kGreen, YStitch::kThreeQuarter, 0x7);
        Stitch(3, 1, kRed, YStitch::kHalfCross, 0x9);
        Stitch(4, 2, kGreen, YStitch::kFullCross, 0xF);
        Stitch(5, 3, kGreen, YStitch::kFullCross, 0xF);
        AddShape(kBlue, YStitch_ColTable_Item::kBackstitch, YShape::kLine, 0, 0, 4, 0);
        AddShape(kRed, YStitch_ColTable_Item::kFrenchKnot, YShape::kPolyline, 2, 2, 3, 3);
        AddShape(kGreen, YStitch_ColTable_Item::kFourSided, YShape::kPolyline, 4, 0, 5, 1);
        win.commentEdit.SetText(Str("Roses for Ann.\r\nSecond row"), true);
        YStitch_ChartInfo& info = view.chartInfo;
        info.title.AssignText("Roses");
        info.author.AssignText("Ann");
        info.password.AssignText("pw");
        // The style stands above the low four bits, which this sets to zero.
        if (beads) info.cloth.style = YStitch_ClothInfo::kStyleBeads << 4;
        ASSERT_TRUE(win.WriteChart(PathStr(name)));
        // Loaded again so that whole_ is what a load shows, not what was in memory before the
        // save. The damaged copies are loaded too, so a difference can come only from the damage.
        ASSERT_TRUE(win.LoadChart(PathStr(name)));
        whole_ = chartsnap::SnapshotOf(win);
        // These counts guard the rows: FirstStitches(2) means "all but the last" only with three
        // stitches, and the damages name eight different entries.
        ASSERT_EQ(whole_.backStitches.size(), 3u);
        ASSERT_EQ(whole_.rows.size(), 3u);
        saved_ = Parse(ReadFile(Path(name)));
        ASSERT_EQ(saved_.entries.size(), 8u);
        // Taking the file apart and building it again must give the same bytes; otherwise a
        // damaged copy would differ from the saved file by more than its damage.
        ASSERT_EQ(saved_.Build(), ReadFile(Path(name)));
    }
    void Stitch(int column, int row, COLORREF colour, std::uint32_t kind, int quarters) {
        YStitch& view = Win().stitch;
        YADIB& p = *view.GetEditImage();
        const auto entry = static_cast<std::uint32_t>(view.markTable.IndexOfColor(colour));
        for (int q = 0; q < 4; ++q) {
            // Bit q of quarters stands for the pixel at (q % 2, q / 2) of the cell. 0x9 sets bits
            // 0 and 3, a diagonal: for column 3, row 1 the pixels (6, 2) and (7, 3). 0x7 leaves
            // out bit 3 and 0xF fills the cell.
            if (!(quarters & (1 << q))) continue;
            const int x = column * 2 + q % 2, y = row * 2 + q / 2;
            // The three planes must agree pixel by pixel: the colour, its index in the table and
            // the stitch kind.
            p.D()->SetPixel(x, y, colour);
            p.A()->SetPixel(x, y, entry);
            p.B()->SetPixel(x, y, kind);
        }
        view.MarkPlanesChanged();
    }
    // Along cell corners, in picture pixels times 100.
    void AddShape(COLORREF colour, int kind, int type, int x0, int y0, int x1, int y1) {
        double frame[6];
        // A cell is two pixels wide and a pixel counts 100, hence 200 for each cell: the back
        // stitch from corner 0 to corner 4 runs from 0 to 800.
        YShapeFrame_FromRect(x0 * 200.0, y0 * 200.0, x1 * 200.0, y1 * 200.0, frame);
        YShape shape;
        shape.Reset(type, frame);
        shape.applicationKind = kind;
        shape.colour = colour;
        // The back stitch is a kLine and keeps just its frame; the knot and the four-sided stitch
        // are polylines, whose points are filled in by their kind.
        if (type == YShape::kPolyline && shape.NewPoints())
            YStitch_StitchShapePoints(*shape.points, kind - 1, 0);
        ASSERT_NE(Win().stitch.GetShapeSet()->AddCopy(shape), nullptr);
    }

    // The comment the editor makes of the bytes.
    std::string CommentOf(const Bytes& bytes) {
        // Goes through a file and the window's own editor, so bytes that are no comment are read
        // by the same editor that will show them. This replaces the text in the editor, so Open
        // calls it before the load that it checks.
        WriteFile(Path("probe.txt"), bytes);
        YSEdit& editor = Win().commentEdit;
        EXPECT_TRUE(editor.LoadText(PathStr("probe.txt"), nullptr, YCharset_FromKeyboard(), false));
        std::filesystem::remove(Path("probe.txt"));
        return chartsnap::Bytes(editor.GetCaption());
    }
    // The whole chart as the damaged file holds it.
    ChartSnapshot Expected(const Row& row, const Pack& damaged) {
        // The lost parts are emptied first and holds comes last, so it can set what the file holds
        // in their place. kIndices changes nothing here, because indices made again from the
        // colours must show the same chart. For kSomeStitches the number left depends on the cut,
        // so holds gives it.
        ChartSnapshot want = whole_;
        if (row.lost & kComment) want.comment.clear();
        if (row.lost & kStitches) want.backStitches.clear();
        if (row.lost & kKinds)
            for (chartsnap::Cell& c : want.cells)
                c.kind = 0;
        if (row.holds) row.holds(want, damaged);
        return want;
    }
    // Names and contents together, so comparing two of these finds a file that was added, removed
    // or rewritten.
    std::map<std::string, Bytes> Folder() const {
        std::map<std::string, Bytes> files;
        for (const std::string& name : Files())
            files[name] = ReadFile(Path(name));
        return files;
    }

    // The cells as the colour plane of the file reads, the comment as the
    // editor reads its entry, the rest as saved.
    void ExpectLoosely(const Row& row, const Pack& damaged, const std::string& comment) {
        const ChartSnapshot shown = chartsnap::SnapshotOf(Win());
        const Picture d = DecodePng(damaged["IMG"].data);
        // The size comes from the decoded picture and not from whole_, since the colour plane may
        // now be the thumbnail, with another width and height.
        ASSERT_EQ(shown.cells.size(), static_cast<std::size_t>(d.width * d.height));
        const std::size_t step = d.bits == 24 ? 3 : 1;
        for (std::size_t i = 0; i < shown.cells.size(); ++i) {
            const std::uint8_t* bgr = &d.samples[i * step];
            // A 24-bit sample is blue, green, red. With one byte to a pixel the step is 1 and both
            // remainders are 0, so the same byte gives all three: a sample of 5 is expected as
            // RGB(5, 5, 5).
            EXPECT_EQ(shown.cells[i].colour, RGB(bgr[2 % step], bgr[1 % step], bgr[0])) << i;
            if (row.lost & kKinds) {
                EXPECT_EQ(shown.cells[i].kind, 0u) << i;
            }
        }
        EXPECT_EQ(shown.comment, comment);
        EXPECT_TRUE(shown.info == whole_.info);
        if (row.lost & kStitches)
            EXPECT_TRUE(shown.backStitches.empty());
        else
            EXPECT_TRUE(shown.backStitches == whole_.backStitches);
    }

    void Open(const Row& row) {
        const Bytes file = row.damage(saved_);
        // A damage that leaves the file as it was would test nothing, such as zeroing data that is
        // zero already.
        ASSERT_NE(file, saved_.Build());
        WriteFile(Path("damaged.qxe"), file);
        const Pack damaged = Parse(file);
        const std::string comment =
            row.exact ? std::string() : CommentOf(Expanded(damaged["COMMENT"]));
        const auto before = Folder();
        bool opened = false;
        // Two answers are ready, though an opened chart may show one box at most; unused ones do
        // no harm. A refusal may show more than one box, and the last is the one compared.
        const auto boxes =
            Answering({1, 1}, [&] { opened = Win().LoadChart(PathStr("damaged.qxe")); });
        EXPECT_EQ(Folder(), before) << "nothing written by opening";
        // Fatal, because what follows looks at a refused or an opened chart according to the row
        // and not to what happened.
        ASSERT_EQ(opened, row.opens);
        if (!row.opens) {
            ASSERT_FALSE(boxes.empty());
            const std::u16string broken = u"The file seems to be broken.\n";
            if (row.refusal) {
                EXPECT_EQ(boxes.back().text, broken + WideOf(Str(row.refusal)));
            }
            EXPECT_FALSE(Win().hasChart) << "closed";
            return;
        }
        if (row.lost) {
            YStr text, header;
            // The expected text is made from the same set of parts, so this checks which parts
            // were found lost. The wording itself is compared with fixed texts in
            // TheMessageNamesEachPartInEitherLanguage.
            YChartDoc_LostMessage(row.lost, text, header);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, WideOf(text));
            EXPECT_EQ(boxes[0].header, u"Open File");
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        if (row.exact)
            EXPECT_EQ(chartsnap::Differences(Expected(row, damaged), chartsnap::SnapshotOf(Win())),
                      "");
        else
            ExpectLoosely(row, damaged, comment);
        // Close asks, and an answer of No writes nothing.
        bool cancelled = true;
        // The answer 4 is No. The box appears only for a chart marked changed, so its count shows
        // whether opening marked it: one box when parts were left out, none for a chart opened
        // whole. cancelled starts as true, so a false afterwards was set by the call.
        const auto asked = Answering({4}, [&] { Win().ConfirmSaveChanges(&cancelled); });
        EXPECT_FALSE(cancelled);
        EXPECT_EQ(asked.size(), row.lost ? 1u : 0u) << "Close asks";
        EXPECT_EQ(Folder(), before) << "nothing written by closing";
    }

    // The chart as loaded from the undamaged file; Expected works on a copy.
    ChartSnapshot whole_;
    Pack saved_;
};

TEST_F(DocDamagedTest, EachDamagedEntryOpensWithWhatTheFileHoldsOrIsRefused) {
    Win().Hide(); // shown, its tool bars redraw for every state change
    for (const bool beads : {false, true}) {
        // A fatal failure inside SaveChart ends only that function. This macro ends the test as
        // well, since the rows would otherwise run on a chart that is half made.
        ASSERT_NO_FATAL_FAILURE(SaveChart(beads ? "beads.qxe" : "stitches.qxe", beads));
        for (const Row& row : Rows()) {
            SCOPED_TRACE(std::string(beads ? "beads: " : "stitches: ") + row.what);
            // Called without such a guard: a fatal failure ends this row and the next ones still
            // run, told apart by the trace.
            Open(row);
        }
    }
}

// While a chart opened without some of its parts stays open, its saves keep
// the damaged file as the backup; a chart opened whole rotates the backup again.
TEST_F(DocDamagedTest, SavesOfADamagedChartKeepTheDamagedFileAsTheBackup) {
    ASSERT_NO_FATAL_FAILURE(SaveChart("chart.qxe", false));
    const Pack saved = saved_;
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"back stitches left out", Zero("BACKQXE2")},
        {"some back stitches left out", CutUnpacked("BACKQXE2", -1)},
        {"the comment and the stitch kinds left out",
         [](const Pack& p) {
             // A Damage takes a pack and gives bytes, so two of them can't be chained. The first
             // one is done by hand on a copy, and Cut gets the result.
             Pack q = p;
             std::fill(q["ATTR2"].data.begin(), q["ATTR2"].data.end(), 0);
             return Cut("COMMENT", 3)(q);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A backup left by the case before could otherwise be mistaken for this one's.
        std::filesystem::remove(Path("chart.qxe.bak"));
        const Bytes damaged = c.damage(saved);
        WriteFile(Path("chart.qxe"), damaged);
        ASSERT_EQ(
            Answering({1}, [&] { ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe"))); }).size(), 1u);
        // One save would prove little, as a plain rotation also puts the damaged file in the
        // backup the first time. With rotation the second save would replace it by the first
        // save's file; it must still be there after the third.
        for (int save = 1; save <= 3; ++save) {
            ASSERT_TRUE(Win().SaveChart()) << save;
            EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), damaged) << save;
        }
        // The saves wrote a whole chart, so this file opens without a message. The next save must
        // then move exactly these bytes to the backup, which shows that the damaged file is no
        // longer held on to.
        const Bytes third = ReadFile(Path("chart.qxe"));
        ASSERT_TRUE(
            Answering({}, [&] { ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe"))); }).empty());
        ASSERT_TRUE(Win().SaveChart());
        EXPECT_EQ(ReadFile(Path("chart.qxe.bak")), third) << "opened whole: the backup rotates";
    }
}

TEST_F(DocDamagedTest, TheMessageNamesEachPartInEitherLanguage) {
    // The texts are written out here and not taken from YChartDoc_LostMessage, so a change of
    // wording shows up. Each line carries its own line break except the last, so they can simply
    // be joined.
    const struct {
        int language;
        std::u16string first, comment, stitches, someStitches, indices, kinds, last, header;
    } cases[] = {
        {kUILanguageEnglish, u"Parts of the file are damaged. The chart was opened without them:\n",
         u"The comment could not be read and was left out.\n",
         u"The back stitches could not be read and were left out (with the French knots and "
         u"specialty stitches).\n",
         u"Some back stitches could not be read and were left out.\n",
         u"The colour numbers of the stitches could not be read and were made again from their "
         u"colours.\n",
         u"The stitch kinds could not be read: every stitch is now a full cross stitch.\n",
         u"Please check the chart before you save it.", u"Open File"},
        {kUILanguageJapanese, u"ファイルの一部が壊れているため、その部分を除いて開きました。\n",
         u"コメントを読み込めなかったため、除きました。\n",
         u"バックステッチ（フレンチノット、特殊ステッチを含む）を読み込めなかったため、除きまし"
         u"た。\n",
         u"一部のバックステッチを読み込めなかったため、除きました。\n",
         u"ステッチの色番号を読み込めなかったため、色から作り直しました。\n",
         u"ステッチの種類を読み込めなかったため、すべてフルクロスステッチにしました。\n",
         u"保存する前にチャートを確認してください。", u"ファイルを開く"},
    };
    ASSERT_NO_FATAL_FAILURE(SaveChart("chart.qxe", false));
    const Pack saved = saved_;
    for (const auto& c : cases) {
        // Set before the load, because the message is made while the chart opens.
        YSetUILanguage(c.language);
        SCOPED_TRACE(c.language);
        // Each part alone, and all four, through the window.
        const struct {
            Damage damage;
            std::u16string lines;
        } opened[] = {
            {Zero("COMMENT"), c.comment},
            {Zero("BACKQXE2"), c.stitches},
            {CutUnpacked("BACKQXE2", -1), c.someStitches},
            {Zero("ATTR"), c.indices},
            {Zero("ATTR2"), c.kinds},
            {[&](const Pack& p) {
                 // Three entries are zeroed in the copy and the comment is cut. The lines are
                 // expected in the message's own order, the comment first, whatever the order of
                 // the entries in the file. The line for some back stitches can't join them, as
                 // the zeroed entry loses them all.
                 Pack q = p;
                 for (const char* name : {"ATTR", "ATTR2", "BACKQXE2"})
                     std::fill(q[name].data.begin(), q[name].data.end(), 0);
                 return Cut("COMMENT", 3)(q);
             },
             c.comment + c.stitches + c.indices + c.kinds},
        };
        for (const auto& o : opened) {
            WriteFile(Path("damaged.qxe"), o.damage(saved));
            bool read = false;
            const auto boxes =
                Answering({1}, [&] { read = Win().LoadChart(PathStr("damaged.qxe")); });
            ASSERT_TRUE(read);
            // One box even with four parts lost: the lines are gathered between the opening and
            // the closing sentence.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.first + o.lines + c.last);
            EXPECT_EQ(boxes[0].header, c.header);
        }
    }
}

} // namespace
} // namespace doctest
