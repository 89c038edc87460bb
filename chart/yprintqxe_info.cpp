// The information block of the info page (size in stitches and centimetres,
// fabric count, colours, cloth) and the comment pages.
#include "chart/yprintqxe.h"

#include "chart/ylangtext.h"
#include "chart/ystitch.h"
#include "controls/ysedit.h"
#include "foundation/yfmt.h"
#include "frames/yprintcanvas.h"
#include "window/ydc.h"

#include <algorithm>

namespace {

// Builds the lines that describe the chart, breaks them to a given width, and draws them and the
// chart's comment. The layout runs first: it stores the sizes from MeasureChart in the members
// InfoLine reads, then keeps the result of InfoRows in infoRows_. DrawInfoBlock prints those
// stored rows, so the height the layout reserved matches what is drawn. DrawComment works from the
// page numbers and lines per page the layout set.
constexpr double kRulePen = 0.2;

YStr Plain(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

void Append(YStr& line, const char* text) {
    line.SetText(text, true);
}

void AppendDecimal(YStr& line, int value) {
    YStr_AppendFormat(line, YFmtArg_Decimal(value));
}

void AppendReal(YStr& line, double value, const char* pattern) {
    YStr_AppendFormat(line, YFmtArg_Double(value, pattern));
}

} // namespace

// Reads the size members and colourCount as they stand and measures nothing, so they must be
// filled before the call. Needs a view.
YStr YPrintQXE::InfoLine(int line) const {
    const bool beads = layout.style == YStitch_ClothInfo::kStyleBeads;
    const YStitch_ChartInfo& info = view->chartInfo;
    const YStitch_ClothInfo& cloth = info.cloth;
    YStr s;
    switch (line) {
    case 1:
        // A chart of 120 by 80 stitches gives "Stitch Count: 120w x 80h".
        s = beads ? YLangText("Count: ", u"カウント: ")
                  : YLangText("Stitch Count: ", u"ステッチカウント: ");
        AppendDecimal(s, widthStitches);
        s.AppendStr(beads ? YLangText("w ", u"目 ") : Plain("w "));
        Append(s, "x");
        Append(s, " ");
        AppendDecimal(s, heightStitches);
        s.AppendStr(beads ? YLangText("h", u"段") : Plain("h"));
        return s;
    case 2: {
        s = YLangText("Finished Size: ", u"出来上がりサイズ: ");
        AppendReal(s, finishedWidthCm, "%3.2f");
        Append(s, " cm x ");
        AppendReal(s, finishedHeightCm, "%3.2f");
        Append(s, " cm (");
        // A vertical count of zero means one count serves both directions and is printed without a
        // letter; counts of 14 and 16 give "W: 14.00 H: 16.00".
        const bool ownVertical = cloth.countY > 0;
        if (ownVertical) s.AppendStr(YLangText("W: ", u"横: "));
        AppendReal(s, cloth.countX, "%2.2f");
        Append(s, " ");
        if (ownVertical) {
            s.AppendStr(YLangText("H: ", u"縦: "));
            AppendReal(s, cloth.countY, "%2.2f");
        }
        // The counts are printed as stored; the unit changes only the label, with no conversion.
        if (info.countUnit == YStitch_ChartInfo::kPerCentimetre)
            s.AppendStr(YLangText(" linen thread/cm)", u" 目/cm)"));
        else
            Append(s, " ct./inch)");
        return s;
    }
    case 3:
        s = YLangText("# of colors: ", u"色の数: ");
        AppendDecimal(s, colourCount);
        s.AppendStr(YLangText(" Colors", u" 色"));
        return s;
    case 4:
        // The empty text makes InfoRows drop the line, so a beads chart has no cloth rows and a
        // shorter block.
        if (beads) return s;
        s = YLangText("Cloth: ", u"布の種類: ");
        // A cloth name takes precedence over the kind; without one, any kind but Aida prints as
        // linen.
        if (info.clothName.Count() > 0)
            s.AppendStr(info.clothName);
        else if (cloth.clothKind == YStitch_ClothInfo::kAida)
            s.AppendStr(YLangText("Aida", u"アイーダ"));
        else
            s.AppendStr(YLangText("Linen", u"リネン"));
        return s;
    case 5:
        if (beads) return s;
        s = YLangText("Cloth's Color: ", u"布の色: ");
        s.AppendStr(view->fabricColorLabel);
        return s;
    default:
        return s;
    }
}

namespace {

// The text's words: its runs between blanks.
std::vector<YStr> WordsOf(const YStr& text) {
    // Starts with one empty word, and a blank opens another only once the current one has
    // characters. " a  b " thus gives "a" and "b", and a text of blanks gives no words.
    std::vector<YStr> words(1);
    for (int i = 1; i <= text.Count(); ++i) {
        const YChar c = text.CharAt(i);
        if (c.charset == kCharsetBasic && c.code == ' ') {
            if (words.back().Count() > 0) words.emplace_back();
            continue;
        }
        words.back().AddChar(c.code, c.charset);
    }
    if (words.back().Count() == 0) words.pop_back();
    return words;
}

} // namespace

std::vector<YStr> YPrintQXE::InfoRows(YPrintCanvas& canvas, double width) const {
    // The same size DrawInfoBlock prints with; measuring at another would break the lines in the
    // wrong places.
    canvas.SetFontSizePt(layout.textSize);
    std::vector<YStr> rows;
    for (int line = 1; line <= static_cast<int>(layout.infoLines); ++line) {
        const YStr text = InfoLine(line);
        if (text.Count() == 0) continue;
        if (canvas.GetTextExtent(text).width <= width) {
            rows.push_back(text);
            continue;
        }
        // As many words a row as fit; a word wider than the width has a row of its own.
        YStr row;
        for (const YStr& word : WordsOf(text)) {
            YStr longer = row;
            if (longer.Count() > 0) longer.AddChar(' ', kCharsetBasic);
            longer.AppendStr(word);
            // With a width of 40, words of 25, 10 and 20 and blanks of 1, the first two make 36
            // and stay together; the third would make 57 and starts a new row. The check for an
            // empty row keeps an overwide first word from pushing a blank row before it.
            if (row.Count() > 0 && canvas.GetTextExtent(longer).width > width) {
                rows.push_back(row);
                row = word;
            } else {
                row = longer;
            }
        }
        if (row.Count() > 0) rows.push_back(row);
    }
    return rows;
}

YPrintQXE_ChartSize YPrintQXE::MeasureChart() const {
    YPrintQXE_ChartSize size;
    if (!view) return size;
    const YSize picture = view->GetImageSize();
    // At least 1, so the divisions below can't divide by zero; they drop a partial stitch, 201
    // pixels at 2 a stitch giving 100.
    const int cell = std::max(view->CellSize(), 1);
    size.widthStitches = picture.width / cell;
    size.heightStitches = picture.height / cell;
    view->chartInfo.FinishedSize(size.widthStitches, size.heightStitches, size.widthCm,
                                 size.heightCm);
    return size;
}

void YPrintQXE::DrawInfoBlock(YPrintCanvas& canvas, double& x, double& y) {
    const YPrintQXE_ChartSize size = MeasureChart();
    widthStitches = size.widthStitches;
    heightStitches = size.heightStitches;
    finishedWidthCm = size.widthCm;
    finishedHeightCm = size.heightCm;

    const double tableWidth = TableColumnsOnPage(layout.page) * layout.tableColumnWidth;
    // One column of 43.5 mm still reserves the 87 mm that FitsRightOfChart tested; three columns
    // take 130.5 mm.
    const double blockWidth = std::max(layout.placement1Width, tableWidth);
    if (placement == kRightOfChart) {
        x = layout.printableRect.x2 - blockWidth;
        y = layout.chartArea.y1;
    } else {
        x = canvas.CenterX(tableWidth);
        // Below the chart, the block hangs from this page's chartRect, which must be set by now.
        y = placement == kOwnPage ? layout.chartArea.y1 : layout.chartRect.y2 + layout.infoTopGap;
    }
    canvas.SetFontSizePt(layout.textSize);
    SetTextColor(canvas.dc->Handle(), 0);
    const double left = InfoLeft(x);
    for (const YStr& row : infoRows_) {
        canvas.DrawText(left, y, row);
        y += layout.infoLineHeight;
    }
    // InfoHeight counts this extra line too; change both together, or the layout's fit checks no
    // longer match the page.
    y += layout.infoLineHeight;
}

// ---- Comment pages --------------------------------------------------------------------------

// The widest of the lines first to last and the heading.
double YPrintQXE::CommentWidth(YPrintCanvas& canvas, int first, int last) const {
    const YSEdit* editor = view->commentEditor;
    canvas.SetFontSizePt(layout.tableTextSize);
    double width = 0;
    for (int i = first; editor && i <= last; ++i)
        width = std::max(width, canvas.GetTextExtent(*editor->lines.RowAt(i)).width);
    canvas.SetFontSizePt(layout.textSize);
    // The 2 mm leave 1 mm on either side of the heading, which DrawComment indents by 1 mm.
    return std::max(width,
                    canvas.GetTextExtent(YLangText("Comment", u"説明/コメント")).width + 2.0);
}

void YPrintQXE::DrawComment(YPrintCanvas& canvas, double y) {
    const YSEdit* editor = view->commentEditor;
    if (!editor || editor->IsEmpty() || commentLinesPerPage < 1) return;
    const int first = (layout.page - firstCommentPage) * commentLinesPerPage + 1;
    const int last = std::min(first + commentLinesPerPage - 1, editor->lines.GetCount());
    // A page before the comment gives a first line below 1, one after it a first line past the
    // last; neither draws anything.
    if (first < 1 || first > last) return;

    const double width = CommentWidth(canvas, first, last);
    const YStr heading = YLangText("Comment", u"説明/コメント");
    const double left = layout.printableRect.x1 + 3.0, right = layout.printableRect.x2 - 3.0;
    const double bx = left + (right - left - width) / 2;
    // The steps down to the lines, 4, 5, 1 and 1 mm, add up to the layout's kCommentHead and must
    // stay equal to it.
    y += 4.0;
    canvas.SetFontSizePt(layout.textSize);
    SetTextColor(canvas.dc->Handle(), 0);
    canvas.DrawText(bx + 1.0, y + 5.0, heading);
    const double rule = y + 5.0 + 1.0;
    YPrintQXE_Tools tools(canvas);
    tools.Pen(0, kRulePen);
    canvas.DrawLine(bx, rule, bx + width, rule);
    canvas.SetFontSizePt(layout.commentTextSize);
    double at = rule + 1.0 + layout.commentLineHeight;
    for (int i = first; i <= last; ++i, at += layout.commentLineHeight)
        canvas.DrawText(bx, at, *editor->lines.RowAt(i));
}
