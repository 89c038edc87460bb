// The palette text form: "@VER", "@SIZE", per column a "; n" header, one
// tab-separated cell line per row and "@BR".
#include "imaging/ypalwin.h"

#include "foundation/yfile.h"
#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "foundation/ystrpos.h"

#include <vector>

namespace {

bool IsTab(YChar c) {
    return c == YChar{9, kCharsetBasic};
}
// The markers a line's runs may add when it is appended to a text.
constexpr int kRunBytes = 6;

void AppendInt(YStr& out, long long value) {
    out.SetText(std::to_string(value).c_str(), true);
}

// The pieces of a text between separators, in one walk; a trailing separator
// ends the last piece.
template <class IsSeparator>
std::vector<YStr> Split(const YStr& text, IsSeparator isSeparator, int atMost = -1) {
    std::vector<YStr> parts;
    YStrPos p;
    p.AttachConst(text);
    p.ToFirst();
    YStrPos start = p;
    int count = 0;
    const auto full = [&] { return atMost >= 0 && static_cast<int>(parts.size()) >= atMost; };
    for (; text.Count() > 0 && !p.AtEnd() && !full(); p.Next()) {
        if (count == 0) start = p;
        if (isSeparator(p.Get())) {
            parts.push_back(count > 0 ? YStr(start.Sub(count)) : YStr());
            count = 0;
        } else {
            ++count;
        }
    }
    if (count > 0 && !full()) parts.emplace_back(start.Sub(count));
    return parts;
}

// A size field; 0 (the default grid) when it holds no number or a negative one.
int ReadSide(const YStr& field) {
    const int value = YStr_ToInt(field);
    return value > 0 ? value : 0;
}

// The line without a carriage return left by a CR LF line end.
YStr WithoutCR(const YStr& line) {
    const int n = line.Count();
    if (n > 0 && line.CharAt(n) == YChar{13, kCharsetBasic}) return YStr(line.Left(n - 1));
    return line;
}

bool StartsWith(const YStr& line, char c) {
    return line.Count() > 0 && line.CharAt(1) == YChar{static_cast<std::uint8_t>(c), kCharsetBasic};
}

void PutText(YPalWin* view, int table, int index, const YStr& text) {
    YArray<YStr>* t = view->Table(table);
    if (t && index >= 1 && index <= t->GetCount()) text.CopyTo(*t->GetAt(index));
}

// One cell line for cell (c, r); false when it held no stripe description.
bool ReadCellLine(YPalWin* view, YStr line, int c, int r, int height) {
    line.SetText("\t\t\t\t\t\t\t\t", true);
    const std::vector<YStr> f = Split(line, IsTab, 8);
    YADIB* planes = view->GetEditImage();
    YStr value(f[0].MidToEnd(2));
    if (planes->B()) planes->B()->SetPixelChecked(c, r, YStr_ToUInt(value));
    const auto channel = [&f](int i) {
        return static_cast<std::uint8_t>(YStr_ToUInt(f[i]) & 0xFF);
    };
    planes->D()->SetPixelChecked(c, r, YColor_RGB(channel(1), channel(2), channel(3)));
    const char* mark = f[4].CStr();
    if (f[4].Count() == 1 && mark[0] >= '1' && mark[0] <= '4' && planes->A())
        planes->A()->SetPixelChecked(c, r, static_cast<std::uint32_t>(mark[0] - '0'));
    const int index = c * height + r + 1;
    PutText(view, YPalWin::kTableNames, index, f[5]);
    PutText(view, YPalWin::kTableSecond, index, f[6]);
    PutText(view, YPalWin::kTableStripes, index, f[7]);
    return f[7].Count() > 0;
}

} // namespace

void YPalWin::FormatText(YPalWin* view, YStr& out) {
    out.Clear();
    const YSize size = view->GetImageSize();
    out.SetText("@VER\t1.0\n@SIZE\t", false);
    AppendInt(out, size.width);
    out.SetText("\t", true);
    AppendInt(out, size.height);
    out.SetText("\n", true);
    YStr text;
    for (int x = 0; x < size.width; ++x) {
        out.SetText("; ", true);
        AppendInt(out, x + 1);
        out.SetText("\n", true);
        for (int y = 0; y < size.height; ++y) {
            YADIB* planes = view->GetEditImage();
            const std::uint32_t b = planes->B() ? planes->B()->GetPixel(x, y) : 0;
            const COLORREF colour = view->GetPixelColor(x, y);
            out.SetText("#", true);
            AppendInt(out, b != 0 ? b : static_cast<std::uint32_t>(view->CellIndex(x, y)));
            for (const int channel : {GetRValue(colour), GetGValue(colour), GetBValue(colour)}) {
                out.SetText("\t", true);
                AppendInt(out, channel);
            }
            out.SetText("\t", true);
            AppendInt(out, view->GetAValue(x, y));
            for (int t = 0; t < 3; ++t) {
                out.SetText("\t", true);
                view->GetCellText(text, t, x, y);
                out.AppendStr(text);
            }
            out.SetText("\n", true);
        }
        out.SetText("@BR\n", true);
    }
}

bool YPalWin::ParseText(YPalWin* view, const YStr& text) {
    return ParseLines(view, text,
                      text.Count() > 0 ? Split(text, YChar_IsLineBreak) : std::vector<YStr>{});
}

// `lines` are the lines of `text`.
bool YPalWin::ParseLines(YPalWin* view, const YStr& text, const std::vector<YStr>& lines) {
    text.CopyTo(view->paletteText);
    if (text.Count() == 0) {
        view->flags &= ~kFlagNames;
        return false;
    }
    view->flags |= kFlagNames;
    YStr sizeLine = lines.size() >= 2 ? WithoutCR(lines[1]) : YStr();
    sizeLine.SetText("\t\t\t", true); // three fields even for an empty line
    const std::vector<YStr> fields = Split(sizeLine, IsTab, 3);
    const int declaredWidth = ReadSide(fields[1]);
    const int declaredHeight = ReadSide(fields[2]);
    if (static_cast<long long>(declaredWidth) * declaredHeight > kMaxCells) return false;
    view->Setup(0, declaredWidth, declaredHeight);
    const YSize grid = view->GetImageSize();
    const int width = grid.width, height = grid.height;
    view->AllocTextTables(width * height);
    bool stripes = false;
    int c = 0, r = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const YStr line = WithoutCR(lines[i]);
        if (line.Count() == 0 || StartsWith(line, ';')) continue;
        if (line.EqualsAnsi("@BR")) {
            ++c;
            r = 0;
            continue;
        }
        if (c < width && r < height && ReadCellLine(view, line, c, r, height)) stripes = true;
        ++r;
    }
    view->flags = stripes ? (view->flags | kFlagStripes) : (view->flags & ~kFlagStripes);
    view->MarkPlanesChanged();
    view->Redraw();
    return true;
}

bool YPalWin::LoadTextFile(YPalWin* view, const YStr& path) {
    YFile file;
    if (!file.OpenMode("r", path)) return false;
    std::vector<YStr> lines;
    int bytes = 0;
    for (YStr line; file.ReadLineDefault(line) >= 0;) {
        if (StartsWith(line, ';')) continue;
        lines.push_back(line);
        bytes += line.Length() + kRunBytes + 1;
    }
    // One block for the whole text: appended line by line, it would grow (and
    // be copied) every 32 bytes.
    YStr text;
    text.Reserve(bytes, false);
    for (const YStr& line : lines) {
        text.AppendStr(line);
        text.SetText("\n", true);
    }
    return ParseLines(view, text, lines);
}
