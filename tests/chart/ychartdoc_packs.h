// Hand-built chart documents: each older format and each missing, damaged or
// out-of-bounds entry, with what the codec reads from it and what the main
// window shows after opening it (tests/app reads the same table).
#pragma once

#include "chart/ystitch_marks.h"
#include "chart/ystitch_overlay.h"
#include "foundation/yscramble.h"
#include "platform/winlocale.h"
#include "tests/platform/codec/codec_bytes.h"
#include "ychartdoc_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace doctest::packs {

// Colours are 0x00BBGGRR words with red in the low byte, so 0x0000E0 is red 0xE0 with no green or
// blue. The picture builders split them by shifts and ColoursAre compares them whole with
// GetPixel, so the byte order must be the same everywhere.
constexpr std::uint32_t kRed = 0x0000E0;
constexpr std::uint32_t kGreen = 0x00E000; // the row with a vector mark
constexpr std::uint32_t kFabric = 0xFFFFFF;
constexpr std::uint16_t kJapanese = 0x0411; // a keyboard language

// The fields of "INF" before the strings: versions and the 44-byte block of a
// 3 x 2 stitch chart.
inline Builder InfHead(std::uint32_t version, std::int16_t countX = 14) {
    Builder b;
    // The two version words stand before the 44-byte block. The first is the word that the version
    // cases vary; the second is kept 8 higher, so a reader taking the wrong one would see another
    // version.
    b.U32(version).U32(version + 8);
    // A date takes 10 bytes (2+1+1+2+1+1+2), so the two dates fill 20 and the fields from the
    // chart size on fill 24, which makes the 44. With the two version words the strings begin at
    // byte 52.
    b.U16(2024).U8(5).U8(6).U16(7).U8(8).U8(9).U16(10); // created
    b.U16(2024).U8(5).U8(7).U16(7).U8(8).U8(9).U16(10); // modified
    b.U16(2).I32(3).I32(2).U16(1).U32(0).U32(0).U16(static_cast<std::uint16_t>(countX)).U16(2);
    return b;
}

// A fabric record of 96 bytes: marker, palette 1, white fabric, the
// whole-number vertical count, the float counts.
inline Bytes Cloth(float countX = 11.5f, float countY = 12.5f, std::int32_t countYWhole = 18) {
    Builder b;
    b.I32(-3).I32(1).U32(0x13200).U32(0).I32(0).I32(0).U16(1).U16(0).U32(kFabric);
    // These six words occupy bytes 32 to 55 of the record. The third is the whole-number vertical
    // count, which the reader falls back on when the float one can't be used; the horizontal
    // fallback is in the block that InfHead writes instead.
    b.I32(2).I32(6).I32(countYWhole).I32(26).I32(16).I32(0);
    b.Le(std::bit_cast<std::uint32_t>(countX), 4).Le(std::bit_cast<std::uint32_t>(countY), 4);
    // The fields above take 64 bytes, so 32 zero bytes are added. The subtraction is unsigned:
    // fields growing past 96 bytes would wrap it into a huge length.
    b.Raw(Bytes(96 - b.bytes.size(), 0));
    return b.bytes;
}

// XORs the text with the repeating table, the index wrapping at the table's size. XOR undoes
// itself, so a reader applying the same table gets the plain text back, which the 0x10400 case
// checks with "pw".
inline Bytes Scrambled(const std::string& plain) {
    Bytes b(plain.begin(), plain.end());
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] ^= kScrambleTable[i % kScrambleTableSize];
    return b;
}

// Author "au", title "ti", legacy comment "co", password "pw", cloth name
// "lin" (from 0x10700), the fabric record and the closing word.
inline Bytes Inf(std::uint32_t version, std::int16_t countX = 14, const Bytes& cloth = Cloth()) {
    Builder b = InfHead(version, countX);
    b.Counted(Bytes{'a', 'u'}).Counted(Bytes{'t', 'i'}).Counted(Bytes{'c', 'o'});
    b.Counted(Scrambled("pw"));
    // Below 0x10700 the string is left out altogether, not written empty. A reader expecting four
    // strings would take an extra count as the start of the fabric record.
    if (version >= 0x10700) b.Counted(Bytes{'l', 'i', 'n'});
    b.Raw(cloth).I32(-1);
    return b.bytes;
}

// A row as stored, not as read. Reading turns charset ' ' into kCharsetBasic and 0x21 with 0xFD
// into 0x2021 with kMarkVector, and drops a row whose code is 0; WindowRow holds the outcome.
struct Row {
    std::uint32_t color;
    std::uint32_t code;
    std::uint8_t charset;
    std::string name;
};

// Rows with line values 4, 5, 6 (from 0x10500) and a stored entry 99.
inline Bytes Ctbl(std::uint32_t version, const std::vector<Row>& rows) {
    Builder b;
    b.U32(static_cast<std::uint32_t>(rows.size()));
    for (const Row& r : rows) {
        b.U32(r.color).U32(r.code).U8(r.charset).U8(0);
        // The stored entry 99 matches no expected number. The cases want 1, 2 and 3, so a reader
        // that used the stored value instead of numbering the marked rows itself would fail.
        b.U32(static_cast<std::uint32_t>(r.name.size())).Text(r.name).U32(99);
        // The line values add 12 bytes to a row of 18 bytes plus its name, so "red" takes 21 bytes
        // before 0x10500 and 33 from then on. Writing them for an older version would shift the
        // rows that follow.
        if (version >= 0x10500) b.I32(4).I32(5).I32(6);
    }
    return b.bytes;
}

inline Bytes Samples(int n, std::uint8_t v) {
    return Bytes(static_cast<std::size_t>(n), v);
}

// The colour of a pixel of the standard picture: by stitch column red, green, fabric.
inline std::uint32_t PictureColor(UINT x) {
    const std::uint32_t colours[] = {kRed, kGreen, kFabric};
    // A stitch is two pixels wide and the colours repeat after three stitches: pixels 0 and 1 are
    // red, 2 and 3 green, 4 and 5 fabric, and pixel 6 is red again. The row plays no part.
    return colours[x / 2 % 3];
}

inline Bytes Img(UINT w = 6, UINT h = 4) {
    Bytes rgb;
    for (UINT i = 0; i < w * h; ++i) {
        // The index runs over the whole picture row by row, so i % w is the pixel's column. The
        // samples are packed without padding at row ends, also for odd widths.
        const std::uint32_t c = PictureColor(i % w);
        rgb.insert(rgb.end(),
                   {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c)}); // blue, green, red
    }
    return EncodePng(w, h, 24, rgb);
}

// A plane with one value throughout. The default of 1 differs from the 1, 2, 0 pattern that
// StandardWindow expects, so a window showing the stored indices instead of ones renewed from the
// colours would fail.
inline Bytes Attr(UINT w = 6, UINT h = 4, std::uint8_t v = 1) {
    return EncodePng(w, h, 8, Samples(static_cast<int>(w * h), v));
}

// The stitch kind of a pixel of the standard kind plane.
inline std::uint8_t KindAt(int x, int y) {
    // The values run along diagonals, for example (4 + 1) % 3 = 2 at column 4, row 1. A plane read
    // with its rows shifted or its axes swapped in size therefore doesn't match by chance, as a
    // plane of one value could.
    return static_cast<std::uint8_t>((x + y) % 3);
}

inline Bytes Kinds(UINT w = 6, UINT h = 4) {
    Bytes kinds;
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            kinds.push_back(KindAt(static_cast<int>(x), static_cast<int>(y)));
    return EncodePng(w, h, 8, kinds);
}

// ---- The colour plane in every PNG kind ----

// The grey picture of the grey kinds: by stitch column dark, light, fabric.
constexpr std::uint32_t kDark = 0x444444;
// Both greys are multiples of 0x11, so they survive a 4-bit sample unchanged: 0x88 becomes 8, and
// 8 times 17 is 0x88 again. A grey such as 0x80 would come back as 0x77 and fail the exact
// comparison.
constexpr std::uint32_t kLight = 0x888888;

inline std::uint32_t GreyPictureColor(UINT x) {
    const std::uint32_t colours[] = {kDark, kLight, kFabric};
    return colours[x / 2 % 3];
}

struct PngKind {
    std::uint8_t colourType; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    std::uint8_t depth;
    bool Grey() const { return colourType == 0 || colourType == 4; }
};

// Samples of the depth, the first in the highest bits of a byte.
class SamplePacker {
public:
    // Keeps a reference to the output, so the buffer must outlive the packer, and nothing else may
    // append to it while a byte is still partly filled.
    SamplePacker(Bytes& out, int depth) : out_(out), depth_(depth) {}
    ~SamplePacker() {
        // Flushes an unfinished byte with its samples moved to the high end, since a PNG row ends
        // on a byte boundary. Six 2-bit samples are 12 bits: one full byte, then four bits shifted
        // left by four.
        if (used_) out_.push_back(static_cast<std::uint8_t>(bits_ << (8 - used_)));
    }
    // A copy would hold the same pending bits and flush them a second time from its own
    // destructor.
    SamplePacker(const SamplePacker&) = delete;
    SamplePacker& operator=(const SamplePacker&) = delete;
    void Put(std::uint32_t sample) {
        // PNG stores 16-bit samples with the high byte first. They fill whole bytes, so they
        // bypass the bit buffer.
        if (depth_ == 16) {
            out_.insert(out_.end(), {static_cast<std::uint8_t>(sample >> 8),
                                     static_cast<std::uint8_t>(sample)});
            return;
        }
        // Each new sample enters at the low end and pushes the earlier ones up. Depths below 16
        // must divide 8, as 1, 2, 4 and 8 do, so that the count reaches exactly 8 and no sample
        // straddles two bytes.
        bits_ = (bits_ << depth_) | sample;
        used_ += depth_;
        if (used_ < 8) return;
        out_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ = 0;
        used_ = 0;
    }
    // An 8-bit value as a sample of the depth.
    void PutValue(std::uint32_t v) { Put(v * ((1u << depth_) - 1) / 255); }

private:
    Bytes& out_;
    int depth_;
    std::uint32_t bits_ = 0;
    int used_ = 0;
};

// The standard picture (the grey one for the grey kinds) as a PNG of the
// kind, every alpha opaque: palettes index red, green and fabric.
inline Bytes ImgAs(PngKind kind, UINT w = 6, UINT h = 4) {
    Bytes raw;
    for (UINT y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        // Made anew for each row, after the filter byte. Its destructor runs at the end of the
        // loop body and completes the row's last byte before the next filter byte is appended; one
        // packer for all rows would run them together.
        SamplePacker out(raw, kind.depth);
        for (UINT x = 0; x < w; ++x) {
            const std::uint32_t c = kind.Grey() ? GreyPictureColor(x) : PictureColor(x);
            if (kind.colourType == 3) {
                // The sample is the palette index itself, unscaled: 0, 1 or 2, in the order in
                // which PLTE is filled below.
                out.Put(x / 2 % 3);
                continue;
            }
            // Red comes first, as PNG wants it, from the low byte. For the grey kinds the three
            // bytes of the colour are equal, so this one sample is the grey value.
            out.PutValue(c & 0xFF);
            if (!kind.Grey()) {
                out.PutValue(c >> 8 & 0xFF);
                out.PutValue(c >> 16 & 0xFF);
            }
            if (kind.colourType == 4 || kind.colourType == 6) out.PutValue(255);
        }
    }
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    codectest::Be32(header, w);
    codectest::Be32(header, h);
    // After the size come depth and colour type, then zeros for the compression method, the filter
    // method and no interlacing, 13 bytes in all.
    header.insert(header.end(), {kind.depth, kind.colourType, 0, 0, 0});
    codectest::PngChunk(file, "IHDR", header);
    if (kind.colourType == 3) {
        Bytes palette;
        for (UINT column = 0; column < 3; ++column) {
            // Pixel 2 * column is the first of its stitch, so columns 0, 1 and 2 give red, green
            // and fabric, the same order as the indices x / 2 % 3 written in the rows.
            const std::uint32_t c = PictureColor(2 * column);
            palette.insert(palette.end(),
                           {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c >> 16)});
        }
        // The palette has to stand before the picture data; PNG decoders need it by the time they
        // meet IDAT.
        codectest::PngChunk(file, "PLTE", palette);
    }
    codectest::PngChunk(file, "IDAT", codectest::Stored(raw));
    codectest::PngChunk(file, "IEND", {});
    return file;
}

// A PNG header claiming the size, with no picture data behind it.
inline Bytes PngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    Bytes png = Attr(1, 1);
    for (int i = 0; i < 4; ++i) {
        // In a PNG the 8-byte signature and the length and type of IHDR fill 16 bytes, so the
        // width lies at bytes 16 to 19 and the height at 20 to 23, high byte first. For i = 0 the
        // shift is 24, for i = 3 it is 0.
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    // 33 bytes are the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4). The size can be
    // read, but there is nothing to decode, so the cases tell a plane refused for its size from
    // one that fails in decoding.
    png.resize(33);
    return png;
}

// Three records: a line (1, 2)-(3, 4), a kind-7 word, a line (5, 5)-(6, 5).
inline Bytes OldBack(std::int32_t count = 3) {
    Builder b;
    // The count is written as given and doesn't change the records behind it, so a case can claim
    // 1000000 or -1 records over the same bytes. A line is its kind 0, the colour and four
    // coordinates: 24 bytes.
    b.I32(count).I32(0).U32(kRed).I32(1).I32(2).I32(3).I32(4);
    // Kind 7 is a single word with nothing after it and yields no shape, hence two back stitches
    // from a count of three. A reader that skipped 24 bytes here would lose its place for the last
    // line.
    b.I32(7);
    b.I32(0).U32(kRed).I32(5).I32(5).I32(6).I32(5);
    return b.bytes;
}

// The three words that ShapeFileOf puts before the shapes. The cut cases add their offsets to it,
// so it must change together with that head.
constexpr std::size_t kShapeFileHead = 12;
// The cut cases find record borders with this size: record n starts at 12 + (n - 1) * 212, so the
// second is at byte 224. It holds for lines as ShapeFile makes them, not for a shape with points.
// The terminator is counted as one more record of this size.
constexpr std::size_t kShapeRecord = 212; // a line without parts

inline Bytes ShapeFileOf(const YShapeSet& set) {
    shapetest::MemStream out;
    set.Write(out, 0, 0, false);
    Builder b;
    b.U32(0x10100).U32(0).U32(0).Raw(out.bytes());
    return b.bytes;
}

// A shape file of lines 1, 2, 3 ... stitches long along the first row.
inline Bytes ShapeFile(int lines) {
    YShapeSet set;
    for (int i = 0; i < lines; ++i) {
        double frame[6];
        // A stitch is 200 units long, so the widths are 200, 400, 600 and so on. The differing
        // widths let FirstLines check which lines were kept and in what order, not just how many.
        YShapeFrame_FromRect(0, 0, 200.0 * (i + 1), 0, frame);
        auto* line = new YShape;
        line->Reset(YShape::kLine, frame);
        line->applicationKind = 1;
        line->colour = kRed;
        set.Add(line);
    }
    return ShapeFileOf(set);
}

// A French knot and a back stitch of red with the fill a new shape has (white).
inline Bytes KnotFile() {
    YShapeSet set;
    double frame[6];
    YShapeFrame_FromRect(0, 0, 200, 200, frame);
    // The knot, kind 2, comes first and is a polyline; the back stitch, kind 1, is a line. The
    // fill is left as Reset sets it, and the case using this file expects both fills to be read as
    // the thread colour.
    for (const int kind : {2, 1}) {
        auto* s = new YShape;
        s->Reset(kind == 2 ? YShape::kPolyline : YShape::kLine, frame);
        s->applicationKind = kind;
        s->colour = kRed;
        // The points have to exist before they can be set, and NewPoints can fail, so the knot's
        // outline is built only when it succeeds.
        if (kind == 2 && s->NewPoints()) YStitch_StitchShapePoints(*s->points, 2, 0);
        set.Add(s);
    }
    return ShapeFileOf(set);
}

using Entries = std::vector<PackEntry>;

inline PackEntry E(const std::string& name, Bytes data, std::uint16_t value = 0) {
    PackEntry e;
    e.name = name;
    e.value = value;
    e.data = std::move(data);
    return e;
}

// A complete document of the version with its own back-stitch entry, its
// planes of the size.
inline Entries Document(std::uint32_t version, UINT w = 6, UINT h = 4) {
    // The order of the entries matters to CutIn: ATTR2 stands before CTBL, and the back stitches
    // before COMMENT, so a cut inside one also loses the later ones. Moving an entry changes what
    // those cases expect.
    Entries e{E("INF", Inf(version)), E("ATTR", Attr(w, h)), E("IMG", Img(w, h)),
              E("ATTR2", Kinds(w, h)),
              E("CTBL", Ctbl(version, {{kRed, 'A', ' ', "red"},
                                       {0xE00000, 0, ' ', "none"},
                                       {kGreen, 0x21, 0xFD, "vec"},
                                       {0xE0E000, 0x41, '#', "sym"}}))};
    // The entry's name and format change together at 0x10500. Either way two back stitches result,
    // so StandardWindow needs no version check for them.
    if (version < 0x10500)
        e.push_back(E("BACKQXE", OldBack()));
    else
        e.push_back(E("BACKQXE2", ShapeFile(2)));
    // The text ends with a line break, which gives the editor a second, empty row: the window is
    // expected to show "hi" and "".
    e.push_back(E("COMMENT", Bytes{'h', 'i', '\r', '\n'}, 1));
    return e;
}

// Works on its own copy of the entries. A name that isn't in the list removes nothing, and the
// case would then test the standard document, so the name must fit the version: BACKQXE before
// 0x10500, BACKQXE2 from then on.
inline Entries Without(Entries e, const std::string& name) {
    std::erase_if(e, [&](const PackEntry& x) { return x.name == name; });
    return e;
}

// Changes the data and keeps the entry's place, value and flags. The data is moved into the match,
// so names must be unique in the list, as they are in Document. A name not found leaves the
// document as it was.
inline Entries Replace(Entries e, const std::string& name, Bytes data) {
    for (PackEntry& x : e)
        if (x.name == name) x.data = std::move(data);
    return e;
}

// The entry stored compressed, its gzip stream cut to the given share or
// claiming an expanded size other than its own.
inline Entries Compressed(Entries e, const std::string& name, double kept = 1.0,
                          std::uint32_t claimed = 0) {
    for (PackEntry& x : e) {
        if (x.name != name) continue;
        // The size must be taken before the next line replaces the data with its gzip stream. A
        // claim of 0 stands for the true size; the case claiming 2 for "hi\r\n" makes the 4 real
        // bytes run past it.
        x.unpacked = claimed ? claimed : static_cast<std::uint32_t>(x.data.size());
        x.data = Gzip(x.data);
        // The cut comes after compressing, so the pack's own layout stays whole and just the
        // stream inside the entry is short: 0.5 keeps its first half.
        x.data.resize(static_cast<std::size_t>(static_cast<double>(x.data.size()) * kept));
        x.flags = 2;
    }
    return e;
}

inline Bytes Chart(const Entries& e) {
    return MakePack("VIRUV/YRT5004   /APP", e);
}

// The document with the entry moved to the end of the pack and the pack cut
// inside its data.
inline Bytes CutInside(Entries e, const std::string& name) {
    auto at = std::find_if(e.begin(), e.end(), [&](const PackEntry& x) { return x.name == name; });
    // Copied before the erase, which invalidates the iterator. The name must be in the list, since
    // the search result is used unchecked.
    PackEntry moved = *at;
    e.erase(at);
    e.push_back(moved);
    Bytes pack = Chart(e);
    // The moved entry's data is now the tail of the pack, so dropping half its size cuts inside it
    // and leaves the other entries whole. The old back stitches have 56 bytes and lose 28. Data of
    // fewer than two bytes would not be cut at all.
    pack.resize(pack.size() - moved.data.size() / 2);
    return pack;
}

// The document cut inside the entry's data, the entries after it cut off.
inline Bytes CutIn(const Entries& e, const std::string& name) {
    std::size_t end = Chart(e).size();
    // Walks back from the end of the pack over the entries behind the named one, taking off 26
    // bytes of header, the name and the data. For COMMENT with "hi\r\n" that is 26 + 7 + 4 = 37.
    // What remains is the end of the named entry's data. The 26 must match what MakePack writes.
    for (auto at = e.rbegin(); at != e.rend() && at->name != name; ++at)
        end -= 26 + at->name.size() + at->data.size();
    const auto entry =
        std::find_if(e.begin(), e.end(), [&](const PackEntry& x) { return x.name == name; });
    Bytes pack = Chart(e);
    // Unlike CutInside, the order is kept, so this cut loses half the named entry and everything
    // behind it.
    pack.resize(end - entry->data.size() / 2);
    return pack;
}

// Code-page-932 bytes of 日本語 and コメント on two lines.
inline Bytes KanjiLines() {
    // There is no line break after the last line, so the window shows exactly two rows here,
    // without the empty one that "hi\r\n" gets.
    return {0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, '\r', '\n',
            0x83, 0x52, 0x83, 0x81, 0x83, 0x93, 0x83, 0x67};
}

// The same and abc on a third line.
inline Bytes JapaneseLines() {
    Bytes b = KanjiLines();
    b.insert(b.end(), {'\r', '\n', 'a', 'b', 'c'});
    return b;
}

// An editor text file holding the rows as stored (Shift-JIS characters).
inline Bytes SignedComment() {
    Builder b;
    // The signature and body marker lines are not shown as comment rows. Both rows below end with
    // a line break, so the window has a third, empty row.
    b.Text("$VIRUV/YSTR_TEXT /002\r\n$BODY(YSTR_TEXT)\r\n");
    b.Raw(BytesOf(Wide(u"日本語"))).Text("\r\n").Raw(BytesOf(Wide(u"署名 2"))).Text("\r\n");
    return b.bytes;
}

// ---- What the main window shows ----

struct WindowRow {
    std::uint32_t color;
    YChar mark;
    std::string name;
    // Numbered from 1 over the marked rows. It is also the value plane A holds for pixels of the
    // row's colour, while 0 is a pixel that matches no marked row.
    int entry; // in the mark table
    std::int32_t lineKind, lineValue1, lineValue2;
};

struct WindowChart {
    // One sample for a pixel, not for a stitch: the standard 6 x 4 planes have 24 entries each,
    // pixel (x, y) at y * width + x.
    std::vector<std::uint32_t> d, a, b; // every sample, row by row
    std::vector<WindowRow> rows;        // the colour list in order
    int backStitches = 0;
    std::vector<std::u16string> comment; // the editor's rows
    float countX = 0, countY = 0;
};

// The standard document of the version as the window shows it: the indices
// renewed from the colours (the unmarked row takes no entry), the rows with the
// older marks fixed, the comment "hi".
inline WindowChart StandardWindow(std::uint32_t version, int width = 6, int height = 4) {
    WindowChart w;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = PictureColor(static_cast<UINT>(x));
            w.d.push_back(colour);
            // The number of the row with the pixel's colour, in the order of the rows below: red
            // 1, green 2. Fabric has no row, so it gets 0. The stored plane of ones has no
            // influence.
            w.a.push_back(colour == kRed ? 1 : colour == kGreen ? 2 : 0);
            w.b.push_back(KindAt(x, y));
        }
    const bool lines = version >= 0x10500;
    // Documents before 0x10500 store no line values, and the window then shows 0 for all three.
    const auto line = [&](std::int32_t v) { return lines ? v : 0; };
    // The stored '#' stands for the symbol font up to 0x10700 and is replaced on reading; from
    // 0x10800 it is kept as it is.
    const YCharset symbol = version < 0x10800 ? kMarkSymbolFont : '#';
    // The stored row "none" has mark code 0 and doesn't appear, and the row after it takes number
    // 2, not 3.
    w.rows = {{kRed, {'A', kCharsetBasic}, "red", 1, line(4), line(5), line(6)},
              {kGreen, {0x2021, kMarkVector}, "vec", 2, line(4), line(5), line(6)},
              {0xE0E000, {0x41, symbol}, "sym", 3, line(4), line(5), line(6)}};
    w.backStitches = 2;
    w.comment = {u"hi", u""};
    // Below 0x10700 the float counts in the record are passed over, although Cloth writes them in
    // any version, and the whole numbers 14 (InfHead) and 18 (Cloth) count.
    const bool floats = version >= 0x10700;
    w.countX = floats ? 11.5f : 14.0f;
    w.countY = floats ? 12.5f : 18.0f;
    return w;
}

inline std::function<WindowChart()> Standard(std::uint32_t version,
                                             std::function<void(WindowChart&)> change = {}) {
    // Captures by value, because the function is kept in the static table long after this call
    // returns. The chart is built when a test asks for it, and the change, if there is one, is
    // applied to that fresh copy.
    return [=] {
        WindowChart w = StandardWindow(version);
        if (change) change(w);
        return w;
    };
}

// ---- The table ----

struct ReadCase {
    const char* name;
    // Called by the test, so a row of the table costs no pack until its test runs, and each call
    // gives a new one that may be altered freely.
    std::function<Bytes()> pack;
    YChartDocRead result;
    // An empty string demands that no error was listed; null accepts whatever text there is as
    // long as there is some. Swapping the two turns the check round.
    const char* errors; // the list, English; null: not empty
    std::function<void(const YChartDocData&)> check;
    // Null goes with kBroken and kNewer. It must be tested before it is called, since calling an
    // empty std::function throws.
    std::function<WindowChart()> window; // null when the window refuses the document
    std::uint16_t keyboard = 0;          // the keyboard's language while reading; 0 as it is
    // A set of kChartDocLost bits, joined with | when several parts are gone. A document can be
    // read with no error text and still have bits here.
    unsigned lost = 0;                   // the parts the chart opens without
    int width = 6, height = 4;           // the planes' size when read
};

// GoogleTest finds this by the argument's type when it prints the parameter. Without it a failure
// would show the struct as raw bytes.
inline void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// The keyboard of a language for a scope.
class KeyboardScope {
public:
    explicit KeyboardScope(std::uint16_t language) : on_(language != 0) {
        // The language goes in both halves of the handle, so 0x0411 becomes 0x04110411. The call
        // returns the layout that was active before, which the destructor needs. A language of 0
        // leaves the keyboard alone on both ends.
        if (on_)
            previous_ = ActivateKeyboardLayout(
                reinterpret_cast<HKL>(static_cast<ULONG_PTR>(MAKELONG(language, language))), 0);
    }
    ~KeyboardScope() {
        if (on_) ActivateKeyboardLayout(previous_, 0);
    }
    // A copy would restore the previous layout at its own end, while the first scope still needs
    // the new one.
    KeyboardScope(const KeyboardScope&) = delete;
    KeyboardScope& operator=(const KeyboardScope&) = delete;

private:
    bool on_;
    HKL previous_ = nullptr;
};

// For cases whose result, error text and window say enough. The check has to be callable, so these
// rows pass this instead of null.
inline void Nothing(const YChartDocData&) {}

inline Bytes InfWithCounts(std::uint32_t version, std::int16_t countX, float floatX, float floatY,
                           std::int32_t wholeY) {
    return Inf(version, countX, Cloth(floatX, floatY, wholeY));
}

// Sets the four stored counts at once: the whole and float horizontal ones and the float and whole
// vertical ones. The first whole number lies in the INF block and the other three in the fabric
// record, so a case can spoil them separately.
inline std::function<Bytes()> Counts(std::uint32_t version, std::int16_t countX, float floatX,
                                     float floatY, std::int32_t wholeY) {
    return [=] {
        return Chart(Replace(Document(version), "INF",
                             InfWithCounts(version, countX, floatX, floatY, wholeY)));
    };
}

// The cases below set these rules: a float is kept from 1 to 200, the vertical one also at 0;
// otherwise the whole number is used. A horizontal whole number is clamped, so 500 gives 200 and
// -5 gives 1, but a vertical one out of range becomes 0, as 201 and -1 do.
inline std::function<void(const YChartDocData&)> CountsAre(float x, float y) {
    return [=](const YChartDocData& d) {
        EXPECT_EQ(d.info.cloth.countX, x);
        EXPECT_EQ(d.info.cloth.countY, y);
    };
}

inline std::function<WindowChart()> WindowCounts(std::uint32_t version, float x, float y) {
    return Standard(version, [=](WindowChart& w) {
        w.countX = x;
        w.countY = y;
    });
}

inline std::function<void(const YChartDocData&)> BackStitchCount(int n) {
    return [=](const YChartDocData& d) { EXPECT_EQ(d.backStitches.Count(), n); };
}

inline std::function<WindowChart()> WindowBackStitches(std::uint32_t version, int n) {
    return Standard(version, [=](WindowChart& w) { w.backStitches = n; });
}

// The first n lines of ShapeFile, in order.
inline std::function<void(const YChartDocData&)> FirstLines(int n) {
    return [=](const YChartDocData& d) {
        // An ASSERT leaves the lambda at once, so a wrong count doesn't go on to ask for shapes
        // that aren't there. GetAt counts from 1, as the line lengths do.
        ASSERT_EQ(d.backStitches.Count(), n);
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(d.backStitches.GetAt(i)->frame[2], 200.0 * i) << i;
    };
}

// Distinguishes a partial loss from a total one. All five lines kept without a complete terminator
// still counts as partial, because the entry wasn't read to its end.
inline unsigned BackStitchesLost(int kept) {
    return kept > 0 ? kChartDocLostSomeBackStitches : kChartDocLostBackStitches;
}

// A shape file of five lines cut after the bytes: the whole records before
// the cut are kept.
inline ReadCase CutBackStitches(const char* name, std::size_t size, int kept) {
    return {name,
            [=] {
                Bytes s = ShapeFile(5);
                // The cut is made in the shape file before it is packed, so the entry is whole as
                // far as the pack knows and just its contents end early. That is why lines are
                // kept here, while an entry cut by the end of the pack yields none.
                s.resize(size);
                return Chart(Replace(Document(0x12200), "BACKQXE2", s));
            },
            YChartDocRead::kRead,
            "",
            FirstLines(kept),
            WindowBackStitches(0x12200, kept),
            0,
            BackStitchesLost(kept)};
}

// Plane D holds the standard (or the grey) picture.
inline std::function<void(const YChartDocData&)> ColoursAre(bool grey) {
    return [=](const YChartDocData& d) {
        const YDIB* plane = d.planes.D();
        // Without a plane the lambda returns here instead of using a null pointer. The loops take
        // their bounds from the plane itself, so its size is not checked at this point.
        ASSERT_NE(plane, nullptr);
        for (int y = 0; y < plane->Height(); ++y)
            for (int x = 0; x < plane->Width(); ++x) {
                const auto column = static_cast<UINT>(x);
                EXPECT_EQ(plane->GetPixel(x, y),
                          grey ? GreyPictureColor(column) : PictureColor(column))
                    << x << " " << y;
            }
    };
}

// The standard document with its colour plane stored in the kind; the grey
// kinds' document has colour rows of the grey picture's colours.
inline ReadCase ColourPlaneOfKind(const char* name, PngKind kind) {
    const std::uint32_t v = 0x12200;
    // Changes the picture and the two row colours alone. The indices stay 1, 2 and 0, because the
    // rows are recoloured along with the pixels they belong to.
    const auto grey = [](WindowChart& w) {
        for (std::uint32_t& c : w.d)
            c = c == kRed ? kDark : c == kGreen ? kLight : c;
        w.rows[0].color = kDark;
        w.rows[1].color = kLight;
    };
    return {name,
            [=] {
                Entries e = Replace(Document(v), "IMG", ImgAs(kind));
                // The indices are renewed by matching pixels to row colours. With the red and
                // green rows left in place no grey pixel would find a row, and all indices would
                // become 0.
                if (kind.Grey())
                    e = Replace(e, "CTBL",
                                Ctbl(v, {{kDark, 'A', ' ', "red"},
                                         {0xE00000, 0, ' ', "none"},
                                         {kLight, 0x21, 0xFD, "vec"},
                                         {0xE0E000, 0x41, '#', "sym"}}));
                return Chart(e);
            },
            YChartDocRead::kRead,
            "",
            ColoursAre(kind.Grey()),
            kind.Grey() ? Standard(v, grey) : Standard(v)};
}

// A document whose planes have the size, as a chart of odd sides is saved.
inline ReadCase OddSides(const char* name, int w, int h) {
    // The three planes get the same size, so none is dropped and nothing is lost. At a width of 7
    // the last pixel column is half a stitch and holds red, as PictureColor starts over at 6.
    return {name,
            [=] { return Chart(Document(0x12200, static_cast<UINT>(w), static_cast<UINT>(h))); },
            YChartDocRead::kRead,
            "",
            ColoursAre(false),
            [=] { return StandardWindow(0x12200, w, h); },
            0,
            0,
            w,
            h};
}

// A Japanese comment of three rows read as code-page-932 text.
inline ReadCase JapaneseComment(const char* name, std::uint32_t version) {
    return {name,
            [=] { return Chart(Replace(Document(version), "COMMENT", JapaneseLines())); },
            YChartDocRead::kRead,
            "",
            [](const YChartDocData& d) {
                EXPECT_EQ(d.commentKind, kCodePage932);
                // The text is kept in its stored bytes and converted later for the editor. No
                // keyboard is set in these cases: before 0x10800 the code page is fixed, whatever
                // language is active.
                EXPECT_EQ(BytesOf(d.comment), JapaneseLines());
            },
            Standard(version, [](WindowChart& w) {
                w.comment = {u"日本語", u"コメント", u"abc"};
            })};
}

inline const std::vector<ReadCase>& ReadCases() {
    // Copied by value into the functions that Counts returns, so it doesn't matter that these
    // constants end with the call while the table stays.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Built on the first call and kept until the program ends, so the reference can be used by the
    // codec and window tests alike. New cases change the index of those after them, which is part
    // of their test names.
    static const std::vector<ReadCase> cases = {
        {"version 10400: old back stitches, no line values, no cloth name, '#' as 'b'",
         [] { return Chart(Document(0x10400)); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             EXPECT_EQ(d.info.formatVersion, 0x10400u);
             EXPECT_EQ(Text(d.info.password), "pw");
             EXPECT_EQ(d.info.clothName.Length(), 0);
             // Cloth also stores 11.5 and 12.5 here; taking those would mean the version check for
             // float counts was skipped.
             EXPECT_EQ(d.info.cloth.countX, 14.0f); // from the whole-number counts
             EXPECT_EQ(d.info.cloth.countY, 18.0f);
             ASSERT_EQ(d.colors.size(), 3u);
             EXPECT_EQ(d.colors[0].entry, 1);
             EXPECT_EQ(d.colors[1].entry, 2); // the unmarked row takes no number
             EXPECT_EQ(d.colors[1].mark, (YChar{0x2021, kMarkVector}));
             EXPECT_EQ(d.colors[2].mark, (YChar{0x41, kMarkSymbolFont}));
             EXPECT_EQ(d.colors[0].lineKind, 0);
             ASSERT_EQ(d.backStitches.Count(), 2);
             const YShape* s = d.backStitches.GetAt(1);
             EXPECT_EQ(s->type, YShape::kLine);
             EXPECT_EQ(s->applicationKind, 1);
             EXPECT_EQ(s->colour, kRed);
             EXPECT_EQ(s->frame[0], 100.0);
             EXPECT_EQ(s->frame[1], 200.0);
             EXPECT_EQ(s->frame[2], 200.0); // x2 - x1 in hundredths
             // The frame holds the start point and the extents, not the end point: the line (1,
             // 2)-(3, 4) gives 100, 200, a width of (3 - 1) * 100 and a height of (4 - 2) * 100.
             EXPECT_EQ(s->frame[5], 200.0);
             EXPECT_EQ(d.commentKind, kCodePage932);
         },
         Standard(0x10400)},
        {"version 10600: line values, no cloth name", [] { return Chart(Document(0x10600)); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             EXPECT_EQ(d.info.clothName.Length(), 0);
             ASSERT_EQ(d.colors.size(), 3u);
             // The row stores 4, 5, 6, so the kind is the first and lineValue2 the third. An order
             // mixed up in reading would show here.
             EXPECT_EQ(d.colors[0].lineKind, 4);
             EXPECT_EQ(d.colors[0].lineValue2, 6);
             EXPECT_EQ(d.colors[2].mark.charset, kMarkSymbolFont);
             EXPECT_EQ(d.backStitches.Count(), 2);
         },
         Standard(0x10600)},
        {"version 10700: cloth name and float counts", [] { return Chart(Document(0x10700)); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             EXPECT_EQ(Text(d.info.clothName), "lin");
             EXPECT_EQ(d.info.cloth.countX, 11.5f);
             EXPECT_EQ(d.colors[2].mark.charset, kMarkSymbolFont);
             EXPECT_EQ(d.commentKind, kCodePage932);
         },
         Standard(0x10700)},
        {"version 10800: marks as stored", [] { return Chart(Document(0x10800)); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             // At this version just the '#' stays as stored. The vector mark is still widened from
             // 0x21 to 0x2021, as in the older versions.
             EXPECT_EQ(d.colors[2].mark.charset, '#');
             EXPECT_EQ(d.colors[1].mark.code, 0x2021u);
             EXPECT_EQ(Text(d.comment), "hi\r\n");
         },
         Standard(0x10800)},
        {"version 12201 is newer", [] { return Chart(Document(0x12201)); }, YChartDocRead::kNewer,
         "I'm sorry but this file was created with newer version of Tandrel.\nPlease use the "
         "latest "
         "version of Tandrel to read the file.\nThank you.\n",
         Nothing, nullptr},
        {"the older type id", [] { return MakePack("VIRUV/YRT5004   /I  ", Document(0x12200)); },
         YChartDocRead::kRead, "", Nothing, Standard(0x12200)},

        // The comment in each version gate.
        JapaneseComment("version 10400: a code-page-932 comment of three rows", 0x10400),
        JapaneseComment("version 10500: a code-page-932 comment of three rows", 0x10500),
        JapaneseComment("version 10700: a code-page-932 comment of three rows", 0x10700),
        {"version 10800: an unsigned comment in the keyboard's charset, as its bytes",
         [] { return Chart(Replace(Document(0x10800), "COMMENT", KanjiLines())); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(d.commentKind, kCharsetSJIS); },
         Standard(0x10800,
                  [](WindowChart& w) {
                      // The bytes carry no sign of their charset, so the case sets the Japanese
                      // keyboard in its last column. With another layout active the same bytes
                      // would be taken in another charset.
                      w.comment = {u"日本語", u"コメント"};
                  }),
         kJapanese},
        {"version 10800: a signed comment as stored",
         [] { return Chart(Replace(Document(0x10800), "COMMENT", SignedComment())); },
         YChartDocRead::kRead, "", Nothing,
         Standard(0x10800,
                  [](WindowChart& w) {
                      // No keyboard is given: the file's signature settles how the rows are read,
                      // in contrast to the unsigned comment before.
                      w.comment = {u"日本語", u"署名 2", u""};
                  })},

        // Missing entries.
        {"INF missing", [] { return Chart(Without(Document(0x12200), "INF")); },
         YChartDocRead::kBroken, "No INF Block.\n",
         [](const YChartDocData& d) { EXPECT_FALSE(d.infRead); }, nullptr},
        {"IMG missing", [] { return Chart(Without(Document(0x12200), "IMG")); },
         YChartDocRead::kBroken, "No IMG Block.\n", Nothing, nullptr},
        {"CTBL missing", [] { return Chart(Without(Document(0x12200), "CTBL")); },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},
        // The current writer writes every entry: one missing is lost.
        {"COMMENT missing: the legacy comment",
         [] { return Chart(Without(Document(0x12200), "COMMENT")); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); },
         Standard(0x12200, [](WindowChart& w) { w.comment = {u"co"}; }), 0,
         kChartDocLostComment},
        {"ATTR missing: a blank plane, the indices renewed from the colours",
         [] { return Chart(Without(Document(0x12200), "ATTR")); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0)); },
         Standard(0x12200), 0, kChartDocLostIndices},
        {"ATTR2 missing: a blank plane", [] { return Chart(Without(Document(0x12200), "ATTR2")); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0)); },
         Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0, kChartDocLostKinds},
        {"BACKQXE2 missing: none", [] { return Chart(Without(Document(0x12200), "BACKQXE2")); },
         YChartDocRead::kRead, "", BackStitchCount(0), WindowBackStitches(0x12200, 0), 0,
         kChartDocLostBackStitches},
        // An older writer may not have written them.
        {"version 12100: COMMENT missing: the legacy comment",
         [] { return Chart(Without(Document(0x12100), "COMMENT")); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); },
         Standard(0x12100, [](WindowChart& w) { w.comment = {u"co"}; })},
        {"version 12100: ATTR missing: a blank plane",
         [] { return Chart(Without(Document(0x12100), "ATTR")); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0)); },
         Standard(0x12100)},
        {"version 12100: ATTR2 missing: a blank plane",
         [] { return Chart(Without(Document(0x12100), "ATTR2")); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0)); },
         Standard(0x12100, [](WindowChart& w) { w.b.assign(24, 0); })},
        {"version 12100: BACKQXE2 missing: none",
         [] { return Chart(Without(Document(0x12100), "BACKQXE2")); }, YChartDocRead::kRead, "",
         BackStitchCount(0), WindowBackStitches(0x12100, 0)},
        {"version 12100: a pack cut inside BACKQXE2: the comment after it cut off",
         [] { return CutIn(Document(0x12100), "BACKQXE2"); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); },
         Standard(0x12100,
                  [](WindowChart& w) {
                      // In the cases above, a 0x12100 document merely lacking these entries
                      // reports nothing lost. Here the pack ends inside an entry, so both losses
                      // are reported in spite of the older version. The comment falls back to "co"
                      // from INF.
                      w.backStitches = 0;
                      w.comment = {u"co"};
                  }),
         0, kChartDocLostBackStitches | kChartDocLostComment},
        {"ATTR and ATTR2 of another size: blank planes",
         [] {
             // The picture sets the size, 6 x 4. A plane of 6 x 5 or 4 x 4 is not cropped or
             // stretched but replaced by 24 zero samples.
             return Chart(
                 Replace(Replace(Document(0x12200), "ATTR", Attr(6, 5)), "ATTR2", Attr(4, 4, 9)));
         },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0));
             EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0));
         },
         Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0,
         kChartDocLostIndices | kChartDocLostKinds},
        {"a value plane over 4000 pixels: another size, a blank plane",
         [] { return Chart(Replace(Document(0x12200), "ATTR2", Attr(1, 4001))); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0)); },
         Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0, kChartDocLostKinds},
        {"a value plane claiming 100000 x 100000: not decoded, a blank plane",
         [] { return Chart(Replace(Document(0x12200), "ATTR", PngHeaderOnly(100000, 100000))); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0)); },
         Standard(0x12200), 0, kChartDocLostIndices},
        {"an index plane of the picture's size that does not decode: rebuilt",
         [] { return Chart(Replace(Document(0x12200), "ATTR", PngHeaderOnly(6, 4))); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0)); },
         Standard(0x12200), 0, kChartDocLostIndices},
        {"a kind plane that is no picture: a blank plane",
         [] { return Chart(Replace(Document(0x12200), "ATTR2", Bytes(40, 'x'))); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0)); },
         Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0, kChartDocLostKinds},
        {"a value plane of 24 bits: a blank plane",
         [] { return Chart(Replace(Document(0x12200), "ATTR2", Img())); }, YChartDocRead::kRead, "",
         Nothing, Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0,
         kChartDocLostKinds},

        // The information.
        {"no fabric record",
         [] {
             Builder b = InfHead(0x12200);
             // Five one-byte strings are all that 0x12200 expects, and the entry ends right there.
             // With the strings complete and no record at all, the error names FB2 and not INF.
             for (int i = 0; i < 5; ++i)
                 b.Counted(Bytes{'x'});
             return Chart(Replace(Document(0x12200), "INF", b.bytes));
         },
         YChartDocRead::kBroken, "No FB2 Block.\n",
         [](const YChartDocData& d) {
             EXPECT_TRUE(d.infRead);
             EXPECT_FALSE(d.clothRead);
             EXPECT_EQ(d.info.cloth.paletteCode, 1); // the defaults
         },
         nullptr},
        {"a count of -1 ends the strings",
         [] {
             Builder b = InfHead(0x12200);
             // The first string is kept as the author; the count of -1 then ends the strings
             // early. The fabric record behind it isn't picked up, although it is complete.
             b.Counted(Bytes{'x'}).I32(-1).Raw(Cloth());
             return Chart(Replace(Document(0x12200), "INF", b.bytes));
         },
         YChartDocRead::kBroken, "No FB2 Block.\n",
         [](const YChartDocData& d) { EXPECT_EQ(Text(d.info.author), "x"); }, nullptr},
        {"count 0 becomes 28 per inch",
         [] {
             Builder b = InfHead(0x12200, 0);
             // Five counts of 0 are five empty strings, so the record starts where the reader
             // expects it. The legacy comment is empty too, but the window shows COMMENT, which
             // the document still has.
             for (int i = 0; i < 5; ++i)
                 b.I32(0);
             b.Raw(Cloth()).I32(-1);
             return Chart(Replace(Document(0x12200), "INF", b.bytes));
         },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             // The replacement affects the whole-number count and its unit. The window still shows
             // 11.5, because the float count in the record is valid and goes first.
             EXPECT_EQ(d.info.countX, 28);
             EXPECT_EQ(d.info.countUnit, 1);
         },
         Standard(0x12200)},
        {"a string longer than the entry",
         [] {
             Builder b = InfHead(0x12200);
             // The count promises 1000 bytes where 5 follow, so it must be checked against what is
             // left of the entry before anything is copied.
             b.I32(1000).Text("short");
             return Chart(Replace(Document(0x12200), "INF", b.bytes));
         },
         YChartDocRead::kBroken, "No INF Block.\n", Nothing, nullptr},
        {"an INF cut inside its block",
         [] { return Chart(Replace(Document(0x12200), "INF", Bytes(30, 1))); },
         YChartDocRead::kBroken, "No INF Block.\n", Nothing, nullptr},
        {"a fabric record cut short",
         [] {
             Builder b = InfHead(0x12200);
             for (int i = 0; i < 5; ++i)
                 b.I32(0);
             Bytes cloth = Cloth();
             // 50 of the 96 bytes remain. A record that has begun but is cut short is reported as
             // a broken INF, while one that is absent gives "No FB2 Block."
             cloth.resize(50);
             b.Raw(cloth);
             return Chart(Replace(Document(0x12200), "INF", b.bytes));
         },
         YChartDocRead::kBroken, "No INF Block.\n", Nothing, nullptr},

        // Fabric counts: floats out of bounds take the whole numbers, bounded.
        {"counts at the bounds are kept", Counts(0x12200, 14, 1.0f, 200.0f, 18),
         YChartDocRead::kRead, "", CountsAre(1.0f, 200.0f), WindowCounts(0x12200, 1.0f, 200.0f)},
        {"a vertical count of 0 stays 0", Counts(0x12200, 14, 200.0f, 0.0f, 18),
         YChartDocRead::kRead, "", CountsAre(200.0f, 0.0f), WindowCounts(0x12200, 200.0f, 0.0f)},
        {"counts that are not finite", Counts(0x12200, 14, kNaN, kInf, 18), YChartDocRead::kRead,
         "", CountsAre(14.0f, 18.0f), WindowCounts(0x12200, 14.0f, 18.0f)},
        {"counts beyond the bounds", Counts(0x12200, 14, 0.5f, 200.5f, 0), YChartDocRead::kRead, "",
         CountsAre(14.0f, 0.0f), WindowCounts(0x12200, 14.0f, 0.0f)},
        {"whole-number counts beyond the bounds", Counts(0x12200, 500, -3.0f, 1e30f, 201),
         YChartDocRead::kRead, "", CountsAre(200.0f, 0.0f), WindowCounts(0x12200, 200.0f, 0.0f)},
        {"version 10600: whole-number counts bounded", Counts(0x10600, -5, 11.5f, 12.5f, -1),
         YChartDocRead::kRead, "", CountsAre(1.0f, 0.0f), WindowCounts(0x10600, 1.0f, 0.0f)},

        // The colour table.
        {"a CTBL count beyond the entry",
         [] {
             Builder b;
             // The count is about four billion with 40 bytes behind it. It has to be refused from
             // the entry's size, before room for so many rows is set aside.
             b.U32(0xFFFFFFFF).Raw(Bytes(40, 0));
             return Chart(Replace(Document(0x12200), "CTBL", b.bytes));
         },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},
        {"a thread name beyond the entry",
         [] {
             Builder b;
             // The name starts at byte 4 + 14 = 18, and 18 + 0x7FFFFFF0 is 0x80000002, beyond a
             // signed 32-bit range. A bounds check that adds first would overflow; comparing with
             // the bytes left doesn't.
             b.U32(1).U32(kRed).U32('A').U8(' ').U8(0).U32(0x7FFFFFF0).Text("red");
             return Chart(Replace(Document(0x12200), "CTBL", b.bytes));
         },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},
        {"a CTBL row cut short",
         [] {
             Bytes t = Ctbl(0x12200, {{kRed, 'A', ' ', "red"}, {kRed, 'B', ' ', "red"}});
             // Takes off half of the last row's 12 bytes of line values. The first row is
             // complete, yet the whole table is refused, unlike back stitches, whose whole records
             // are kept.
             t.resize(t.size() - 6);
             return Chart(Replace(Document(0x12200), "CTBL", t));
         },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},

        // The picture.
        {"a picture over 4000 pixels",
         [] { return Chart(Replace(Document(0x12200), "IMG", Img(4001, 1))); },
         YChartDocRead::kBroken, "No IMG Block.\n", Nothing, nullptr},
        {"a colour plane of a value plane's 8-bit samples: grey",
         [] { return Chart(Replace(Document(0x12200), "IMG", Attr(6, 4, 0xFF))); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             // 24 pixels of 3 bytes are 72: the plane is widened to 24 bits on reading, though the
             // picture holds one byte for a pixel.
             EXPECT_EQ(PlaneBytes(d.planes.D()), Samples(72, 0xFF));
         },
         Standard(0x12200,
                  [](WindowChart& w) {
                      w.d.assign(24, kFabric);
                      // The picture is all fabric colour, which no row has, so the renewed indices
                      // are all 0.
                      w.a.assign(24, 0);
                  })},
        // Every PNG kind the picture reader decodes, at 24 bits; sides of any length.
        ColourPlaneOfKind("a colour plane of 16-bit RGB", {2, 16}),
        ColourPlaneOfKind("a colour plane of 8-bit RGBA", {6, 8}),
        ColourPlaneOfKind("a colour plane of 16-bit RGBA", {6, 16}),
        ColourPlaneOfKind("a colour plane of an 8-bit palette", {3, 8}),
        ColourPlaneOfKind("a colour plane of a 4-bit palette", {3, 4}),
        ColourPlaneOfKind("a colour plane of a 2-bit palette", {3, 2}),
        ColourPlaneOfKind("a colour plane of 8-bit grey: grey", {0, 8}),
        ColourPlaneOfKind("a colour plane of 4-bit grey: grey", {0, 4}),
        ColourPlaneOfKind("a colour plane of 16-bit grey: grey", {0, 16}),
        ColourPlaneOfKind("a colour plane of 8-bit grey and alpha: grey", {4, 8}),
        ColourPlaneOfKind("a colour plane of 16-bit grey and alpha: grey", {4, 16}),
        OddSides("planes of an odd width: the last half column as stored", 7, 4),
        OddSides("planes of an odd height: the last half row as stored", 6, 5),
        OddSides("planes of one pixel", 1, 1),
        {"a colour plane of an odd width beside planes of another size: blank planes",
         [] { return Chart(Replace(Document(0x12200), "IMG", Img(7, 4))); },
         YChartDocRead::kRead, "", ColoursAre(false),
         [] {
             WindowChart w = StandardWindow(0x12200, 7, 4);
             // The kinds can't be derived from anything else and go blank, 7 * 4 = 28 zeros. The
             // indices are renewed from the wider picture, so they stay as StandardWindow gives
             // them even though their plane was lost as well.
             w.b.assign(28, 0);
             return w;
         },
         0, kChartDocLostIndices | kChartDocLostKinds, 7, 4},
        {"a damaged picture",
         [] {
             Bytes png = Img();
             // Half a picture refuses the document, where a damaged ATTR or ATTR2 is merely
             // replaced: the colours are the source the indices are rebuilt from and have no
             // substitute.
             png.resize(png.size() / 2);
             return Chart(Replace(Document(0x12200), "IMG", png));
         },
         YChartDocRead::kBroken, "No IMG Block.\n", Nothing, nullptr},

        // Back stitches: an entry not read to its end keeps its whole records.
        CutBackStitches("back stitches cut inside the file head: none", 6, 0),
        CutBackStitches("back stitches cut after the file head: none", kShapeFileHead, 0),
        CutBackStitches("back stitches cut inside the first record: none", kShapeFileHead + 100,
                        0),
        CutBackStitches("back stitches cut after the first record: one",
                        kShapeFileHead + kShapeRecord, 1),
        CutBackStitches("back stitches cut inside the third record: two",
                        kShapeFileHead + 2 * kShapeRecord + 7, 2),
        CutBackStitches("back stitches cut just before the fifth record's end: four",
                        kShapeFileHead + 5 * kShapeRecord - 1, 4),
        CutBackStitches("back stitches without their terminator: five",
                        kShapeFileHead + 5 * kShapeRecord, 5),
        CutBackStitches("back stitches cut inside their terminator: five",
                        kShapeFileHead + 6 * kShapeRecord - 1, 5),
        {"a back-stitch record of a refused type: the one before kept",
         [] {
             Bytes s = ShapeFile(3);
             // The record's type is its first byte, here at 12 + 212 = 224, in the second line.
             // Reading stops there, so the third line is lost as well, although its bytes are
             // intact.
             s[kShapeFileHead + kShapeRecord] = 0; // type 0
             return Chart(Replace(Document(0x12200), "BACKQXE2", s));
         },
         YChartDocRead::kRead, "", FirstLines(1), WindowBackStitches(0x12200, 1), 0,
         kChartDocLostSomeBackStitches},
        {"back stitches of no shape file: left out",
         [] { return Chart(Replace(Document(0x12200), "BACKQXE2", Bytes{'h', 'i'})); },
         YChartDocRead::kRead, "", BackStitchCount(0), WindowBackStitches(0x12200, 0), 0,
         kChartDocLostBackStitches},
        {"an empty shape file: none", [] { return Chart(Replace(Document(0x12200), "BACKQXE2", ShapeFile(0))); },
         YChartDocRead::kRead, "", BackStitchCount(0), WindowBackStitches(0x12200, 0)},
        {"a French knot stored with a white fill: filled with its thread colour",
         [] { return Chart(Replace(Document(0x12200), "BACKQXE2", KnotFile())); },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             ASSERT_EQ(d.backStitches.Count(), 2);
             for (int i = 1; i <= 2; ++i) {
                 EXPECT_EQ(d.backStitches.GetAt(i)->colour, kRed) << i;
                 // The knot was stored with a white fill and is expected back in red. The window
                 // draws on the same two shapes, so the standard count of 2 applies.
                 EXPECT_EQ(d.backStitches.GetAt(i)->fillColour, kRed) << i;
             }
         },
         Standard(0x12200)},
        {"old back stitches counted beyond the entry: the lines held kept",
         [] { return Chart(Replace(Document(0x10400), "BACKQXE", OldBack(1000000))); },
         YChartDocRead::kRead, "", BackStitchCount(2), WindowBackStitches(0x10400, 2), 0,
         kChartDocLostSomeBackStitches},
        {"an old back-stitch record cut short: the line before kept",
         [] {
             Bytes b = OldBack();
             // The entry has 4 + 24 + 4 + 24 = 56 bytes, so 53 end inside the second line's last
             // coordinate. The first line and the kind-7 word before it are complete.
             b.resize(b.size() - 3);
             return Chart(Replace(Document(0x10400), "BACKQXE", b));
         },
         YChartDocRead::kRead, "",
         [](const YChartDocData& d) {
             ASSERT_EQ(d.backStitches.Count(), 1);
             EXPECT_EQ(d.backStitches.GetAt(1)->frame[0], 100.0); // the line from (1, 2)
         },
         WindowBackStitches(0x10400, 1), 0, kChartDocLostSomeBackStitches},
        {"an old back-stitch record cut in its first line: none",
         [] {
             Bytes b = OldBack();
             // The count, the kind and 10 of the first line's remaining 20 bytes, so no record is
             // whole and the loss is total, not partial.
             b.resize(4 + 4 + 10);
             return Chart(Replace(Document(0x10400), "BACKQXE", b));
         },
         YChartDocRead::kRead, "", BackStitchCount(0), WindowBackStitches(0x10400, 0), 0,
         kChartDocLostBackStitches},
        {"old back stitches of a negative count: left out",
         [] { return Chart(Replace(Document(0x10400), "BACKQXE", OldBack(-1))); },
         YChartDocRead::kRead, "", BackStitchCount(0), WindowBackStitches(0x10400, 0), 0,
         kChartDocLostBackStitches},

        // Damaged entries are left out or rebuilt, not missing.
        {"a COMMENT whose gzip stream is cut: the legacy comment",
         [] { return Chart(Compressed(Document(0x12200), "COMMENT", 0.5)); }, YChartDocRead::kRead,
         "", [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); },
         Standard(0x12200, [](WindowChart& w) { w.comment = {u"co"}; }), 0,
         kChartDocLostComment},
        {"a COMMENT expanding past its recorded size",
         [] { return Chart(Compressed(Document(0x12200), "COMMENT", 1.0, 2)); },
         YChartDocRead::kRead, "", Nothing,
         Standard(0x12200, [](WindowChart& w) { w.comment = {u"co"}; }), 0,
         kChartDocLostComment},
        {"a compressed COMMENT reads",
         [] { return Chart(Compressed(Document(0x12200), "COMMENT")); }, YChartDocRead::kRead, "",
         Nothing, Standard(0x12200)},
        {"an ATTR whose gzip stream is cut: the indices renewed from the colours",
         [] { return Chart(Compressed(Document(0x12200), "ATTR", 0.5)); }, YChartDocRead::kRead,
         "", [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.A()), Samples(24, 0)); },
         Standard(0x12200), 0, kChartDocLostIndices},
        {"an ATTR2 cut by the end of the pack: a blank plane",
         [] { return CutInside(Document(0x12200), "ATTR2"); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_EQ(PlaneBytes(d.planes.B()), Samples(24, 0)); },
         Standard(0x12200, [](WindowChart& w) { w.b.assign(24, 0); }), 0, kChartDocLostKinds},
        {"a BACKQXE2 whose gzip stream is cut: read without back stitches",
         [] { return Chart(Compressed(Document(0x12200), "BACKQXE2", 0.5)); }, YChartDocRead::kRead,
         "", BackStitchCount(0), WindowBackStitches(0x12200, 0), 0, kChartDocLostBackStitches},
        {"a BACKQXE cut by the end of the pack: read without back stitches",
         [] { return CutInside(Document(0x10400), "BACKQXE"); }, YChartDocRead::kRead, "",
         BackStitchCount(0), WindowBackStitches(0x10400, 0), 0, kChartDocLostBackStitches},
        {"a pack cut inside BACKQXE2: the comment after it cut off",
         [] { return CutIn(Document(0x12200), "BACKQXE2"); }, YChartDocRead::kRead, "",
         [](const YChartDocData& d) { EXPECT_FALSE(d.hasComment); },
         Standard(0x12200,
                  [](WindowChart& w) {
                      // No line is kept here, even if whole records lie before the cut: an entry
                      // that the pack can't deliver complete is dropped, in contrast to the
                      // CutBackStitches cases.
                      w.backStitches = 0;
                      w.comment = {u"co"};
                  }),
         0, kChartDocLostBackStitches | kChartDocLostComment},
        {"a pack cut inside ATTR2: CTBL cut off",
         [] { return CutIn(Document(0x12200), "ATTR2"); }, YChartDocRead::kBroken,
         "No PAL Block.\n", Nothing, nullptr},
        {"a CTBL with bytes after its rows",
         [] {
             Bytes t = Ctbl(0x12200, {{kRed, 'A', ' ', "red"}});
             // The rows must use up the entry exactly. One spare byte is enough to refuse the
             // table, and the zeroed one below fails the same way: its count of 0 leaves 56 bytes
             // over.
             t.push_back(0);
             return Chart(Replace(Document(0x12200), "CTBL", t));
         },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},
        {"a CTBL zeroed", [] { return Chart(Replace(Document(0x12200), "CTBL", Bytes(60, 0))); },
         YChartDocRead::kBroken, "No PAL Block.\n", Nothing, nullptr},
        {"a truncated pack",
         [] {
             Bytes p = Chart(Document(0x12200));
             // Keeps two fifths of the pack. Where this falls depends on the sizes of the entries,
             // so the case asks for some error text without fixing which.
             p.resize(p.size() * 2 / 5);
             return p;
         },
         YChartDocRead::kBroken, nullptr, Nothing, nullptr},
    };
    return cases;
}

// The case's name as a test name.
inline std::string CaseName(const ::testing::TestParamInfo<ReadCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    // Names can become equal once signs turn into underscores and the text is cut to 60
    // characters. The index in front keeps them distinct, as GoogleTest requires.
    return std::to_string(info.index) + "_" + name.substr(0, 60);
}

} // namespace doctest::packs
