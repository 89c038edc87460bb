// The tool-bar description language: statements separated by ';', fields by
// the back-quote; label or keyword, id, width, image, tool tip and style.
#include "frames/ytoolbar.h"

#include "foundation/yparse.h"
#include "foundation/ystrtokenizer.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kStatementSeparator = ';';
constexpr std::uint32_t kFieldSeparator = 0x60; // the back-quote
constexpr int kFieldCount = 6;
// Widths and coordinates stay far inside 32 bits whatever the text says.
constexpr int kMaxWidth = 0x7FFF;
// The largest coordinate plus the largest width, 1073741823 + 32767, still fits a signed 32-bit
// integer.
constexpr std::int64_t kMaxCoordinate = 0x3FFFFFFF;

bool Is(const YStr& field, const char* keyword) {
    return YStr::CompareAnsi(keyword, field) == 0;
}

int Number(const YStr& text) {
    return YStr_ParseInt(text, 10);
}

std::int32_t Coordinate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

// The first kFieldCount fields of a statement and how many it has.
struct Fields {
    YStr field[kFieldCount];
    int count = 0;

    // Fields after the sixth are dropped. Missing ones stay as empty strings, so the first field
    // can be read without asking Has.
    explicit Fields(const YStr& statement) {
        YStrTokenizer t;
        t.Make(statement, kFieldSeparator, kCharsetBasic);
        t.Rewind();
        count = std::min(t.Count(), kFieldCount);
        for (int i = 0; i < count; ++i) {
            field[i].AssignSub(t.Next());
            t.Skip();
        }
    }
    bool Has(int n) const { return n <= count; }
    const YStr& operator[](int n) const { return field[n - 1]; } // 1-based
};

void ReadImage(YButtonItem& item, const YStr& field) {
    if (field.Count() == 0) return;
    // An image turns a gap back into a drawn button. This happens before the numbers are counted,
    // so a field with more than three still marks the button as an image but sets no cell.
    item.flags = static_cast<std::uint16_t>((item.flags | YToolBar::kImage) & ~YToolBar::kGap);
    YStrTokenizer t;
    t.Make(field, ',', kCharsetBasic);
    const int n = t.Count();
    if (n > 3) return;
    // 64-bit values keep the doubling below from overflowing before the result is narrowed.
    std::int64_t values[3] = {};
    t.Rewind();
    for (int i = 0; i < n; ++i) {
        values[i] = Number(YStr(t.Next()));
        t.Skip();
    }
    if (n == 1) {
        item.imageColumn = 0;
        item.imageRow = static_cast<std::int16_t>(values[0]);
        item.imageStrip = 1;
        return;
    }
    // "3,2" gives column 2 * 3 - 1 = 5, row 2, strip 1, and "3,2,4" the same cell in strip 4. A
    // single number such as "5" gave column 0, row 5, strip 1 above.
    item.imageColumn = static_cast<std::int16_t>(2 * values[0] - 1);
    item.imageRow = static_cast<std::int16_t>(values[1]);
    item.imageStrip = static_cast<std::int16_t>(n == 3 ? values[2] : 1);
}

// Clears all three kind bits first, so a button has at most one kind.
void SetKind(YButtonItem& item, std::uint16_t bits) {
    item.flags = static_cast<std::uint16_t>((item.flags & ~YToolBar::kKindMask) | bits);
}

void ReadStyle(YButtonItem& item, const YStr& field) {
    if (field.Count() == 0) return;
    const YChar first = field.CharAt(1);
    if (first.charset != kCharsetBasic) return;
    switch (first.code) {
    case 't':
        SetKind(item, YToolBar::kToggle);
        return;
    case 'g': {
        SetKind(item, YToolBar::kRadio);
        // "g3" joins group 3 switched off; "g!3" joins it in state 1, and the number is then read
        // from the third character.
        YStr rest(field.MidToEnd(2));
        if (rest.Count() > 0 && rest.CharAt(1).code == '!' &&
            rest.CharAt(1).charset == kCharsetBasic) {
            item.flags = static_cast<std::uint16_t>((item.flags & ~YToolBar::kStateMask) | 1);
            rest = YStr(field.MidToEnd(3));
        }
        item.group = static_cast<std::uint16_t>(Number(rest));
        return;
    }
    case 'p':
        SetKind(item, YToolBar::kSpacer);
        // The style is read after the image field, so a spacer drops an image set there.
        item.flags = static_cast<std::uint16_t>((item.flags | YToolBar::kGap) & ~YToolBar::kImage);
        return;
    default:
        return;
    }
}

} // namespace

// Lays the buttons out while reading: the position, row count and page carry over from one
// statement to the next, and each finished button is added to the bar. The bar's default size,
// buttons per row and kFourthGap must be set before parsing, since changing them later does not
// move buttons already placed.
class YToolBarParser {
public:
    explicit YToolBarParser(YToolBar& bar) : bar_(bar) {}

    void Run(const YStr& text) {
        bar_.pageCount_ = 1;
        bar_.currentPage_ = 0;
        YStrTokenizer statements;
        statements.Make(text, kStatementSeparator, kCharsetBasic);
        statements.Rewind();
        const int count = statements.Count();
        for (int i = 1; i <= count; ++i) {
            const YSubStr view = statements.Next();
            statements.Skip();
            // Doubled or trailing separators therefore add no button.
            if (view.byteCount == 0) continue;
            if (!Statement(YStr(view))) return;
        }
    }

private:
    // Reads one statement; false at the end mark.
    bool Statement(const YStr& text) {
        const Fields f(text);
        const YStr& first = f[1];
        if (Is(first, "@>")) return false;
        // Starts again at the left edge and restarts the count, but keeps the current y and page.
        if (Is(first, "@<")) {
            x_ = 1;
            n_ = 1;
            inRow_ = 0;
            return true;
        }
        if (Is(first, ">")) {
            // Pages count from 0 while pageCount_ counts from 1: after two marks page_ is 2 and
            // pageCount_ is 3.
            ++page_;
            ++bar_.pageCount_;
            return true;
        }
        YButtonItem item;
        item.page = static_cast<std::uint16_t>(page_);
        int divisor = 1;
        if (Is(first, "-") || Is(first, "/")) {
            item.flags |= YToolBar::kGap;
            if (Is(first, "/")) divisor = 2;
        } else {
            item.label = first;
        }
        if (f.Has(2)) {
            if (Is(f[2], "-")) {
                // A "-" in place of the id makes a disabled button without a label; its id is not
                // set.
                item.flags &= ~YToolBar::kEnabled;
                item.label.Clear();
            } else {
                item.id = static_cast<std::uint16_t>(Number(f[2]));
            }
        }
        int width = f.Has(3) ? Number(f[3]) : 0;
        // The divisor is applied later, so "/" without a width gets half the default: 25 / 2 = 12.
        if (width <= 0) width = bar_.defaultWidth_;
        width = std::min(width, kMaxWidth);
        if (f.Has(4)) ReadImage(item, f[4]);
        if (f.Has(5)) item.tooltip = f[5];
        if (f.Has(6)) ReadStyle(item, f[6]);
        Place(item, width, divisor);
        return true;
    }

    void Place(YButtonItem& item, int width, int divisor) {
        // Adds two pixels before the 5th, 9th and so on, but not at the start of a row, where
        // there is nothing to separate from.
        if (inRow_ > 0 && n_ % 4 == 1 && (bar_.barFlags_ & YToolBar::kFourthGap)) x_ += 2;
        const int h = bar_.defaultHeight_;
        const std::int64_t right = x_ + width / divisor;
        item.rect[0] = Coordinate(x_);
        item.rect[1] = Coordinate(y_);
        item.rect[2] = Coordinate(right);
        // With the default height 22 a full button ends at 21 - 1 = 20, a "/" one at 10 - 1 = 9.
        // The first default button is 1, 0, 26, 20 and the next starts at x 26; the shared edge
        // belongs to neither in HitTest.
        item.rect[3] = Coordinate(y_ + (h - 1) / divisor - 1);
        x_ = Coordinate(right);
        bar_.buttons_.Add(item);
        ++inRow_;
        // Must run before n_ moves on: with 3 per row it wraps after the 3rd and 6th button. The
        // row step follows the last button, so a "/" there moves down 11 instead of 22. Zero per
        // row means no wrapping.
        if (bar_.perRow_ > 0 && n_ % bar_.perRow_ == 0) {
            x_ = 1;
            y_ = Coordinate(y_ + h / divisor);
            inRow_ = 0;
        }
        ++n_;
    }

    YToolBar& bar_;
    std::int64_t x_ = 1;
    std::int64_t y_ = 0;
    std::int64_t n_ = 1;
    int inRow_ = 0;
    int page_ = 0;
};

bool YToolBar::Parse(const YStr& text) {
    YToolBarParser(*this).Run(text);
    return false;
}

bool YToolBar::ParseText(const char* text) {
    YStr s;
    s.SetText(text, false);
    return Parse(s);
}
