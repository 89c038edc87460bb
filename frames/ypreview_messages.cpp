// The preview's status texts: a page range without pages, a failed or cut
// short print and the lack of any printer but "Save as PDF", in the
// interface's language.
#include "frames/ypreview.h"

#include "foundation/ycharset.h"
#include "foundation/yfmt.h"
#include "foundation/ylangtext.h"
#include "foundation/yservices.h"
#include "frames/yprinterprops.h"

namespace {

// Either wording may be empty: English often puts words before a name where Japanese puts them
// after it, so a sentence is built from pairs around the name.
YStr Caption(const char* english, const char16_t* japanese) {
    return YPrinterProps_Caption(english, japanese);
}

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

YStr Wide(const std::u16string& text) {
    YStr s;
    s.SetWide(text.c_str(), kCharsetSJIS);
    return s;
}

// The name in the quotes of the interface's language.
YStr Quoted(const YStr& name) {
    YStr s = Caption("\"", u"「");
    s.AppendStr(name);
    s.AppendStr(Caption("\"", u"」"));
    return s;
}

// ": reason" after the text, without its closing full stop; nothing without a reason.
void AppendReason(YStr& text, std::u16string reason) {
    // Callers add their own ending, so "Paper jam." becomes "Paper jam", and a reason made only of
    // full stops adds nothing. The string is a copy; the failure record keeps its text.
    while (!reason.empty() && (reason.back() == u'.' || reason.back() == u'\u3002'))
        reason.pop_back();
    if (reason.empty()) return;
    text.AppendStr(Caption(": ", u": "));
    text.AppendStr(Wide(reason));
}

} // namespace

// For the range 9 in a document of 5 pages the English text reads: No page to print in "9": the
// pages are 1 to 5.
YStr YPreview_NoPageText(const YStr& range, int pageCount) {
    YStr text = Caption("No page to print in ", u"");
    text.AppendStr(Quoted(range));
    text.AppendStr(Caption(": ", u"に印刷するページがありません。"));
    if (pageCount < 1) {
        text.AppendStr(Caption("there is no page.", u"ページはありません。"));
    } else if (pageCount == 1) {
        text.AppendStr(Caption("the only page is 1.", u"ページは 1 だけです。"));
    } else {
        text.AppendStr(Caption("the pages are 1 to ", u"ページは 1～"));
        text.AppendStr(Decimal(pageCount));
        text.AppendStr(Caption(".", u" です。"));
    }
    return text;
}

YStr YPreview_FailureText(const YStr& printer, const yplat::PrintFailure& failure,
                          std::uint32_t osError) {
    using yplat::PrintTrouble;
    YStr text;
    // Two troubles have sentences of their own and return at once, without looking at osError.
    // Every other value, kNone included, gets the general failure text below.
    switch (failure.trouble) {
    case PrintTrouble::kNotAccepting:
        text = Quoted(printer);
        text.AppendStr(Caption(" does not accept jobs", u"はジョブを受け付けていません"));
        AppendReason(text, failure.reason);
        return text;
    // Here the job is still queued, so the text says that it waits instead of calling the print
    // failed.
    case PrintTrouble::kStopped:
        text = Quoted(printer);
        text.AppendStr(Caption(" is stopped", u"は停止しています"));
        AppendReason(text, failure.reason);
        text.AppendStr(
            Caption(". The job waits in its queue.", u"。ジョブは待ち行列に残っています。"));
        return text;
    default:
        break;
    }
    text = Caption("Printing on ", u"");
    text.AppendStr(Quoted(printer));
    text.AppendStr(Caption(" failed", u"で印刷できませんでした"));
    // This note does not replace the spooler's reason; when there is one, it follows after a
    // second colon.
    if (failure.trouble == PrintTrouble::kNoServer)
        text.AppendStr(
            Caption(": the CUPS server is not running", u": CUPS サーバーが動いていません"));
    AppendReason(text, failure.reason);
    text.AppendStr(Caption(".", u"。"));
    YStr cause;
    // The system error comes after the closing full stop as a sentence of its own, with a space
    // before it in English only. When YFileErrorText returns false, nothing is added.
    if (YFileErrorText(osError, cause)) {
        text.AppendStr(Caption(" ", u""));
        text.AppendStr(cause);
    }
    return text;
}

YStr YPreview_NoPrinterText() {
    return Caption("No printer was found: printing saves a PDF file.",
                   u"プリンターが見つかりません。印刷は PDF ファイルに保存します。");
}

YStr YPreview_CutShortText(int printed, int total, int failedPage) {
    // The two languages name the counts in opposite order. With 3 of 10 pages done, English says
    // "3 of 10", while the Japanese sentence needs the 10 first, so the numbers are swapped along
    // with the words.
    const bool japanese = YGetUILanguage() == kUILanguageJapanese;
    YStr text = Caption("Printed ", u"");
    text.AppendStr(Decimal(japanese ? total : printed));
    text.AppendStr(Caption(" of ", u" ページ中 "));
    text.AppendStr(Decimal(japanese ? printed : total));
    text.AppendStr(Caption(" pages: page ", u" ページを印刷しました: "));
    text.AppendStr(Decimal(failedPage));
    text.AppendStr(Caption(" could not be printed.", u" ページ目を印刷できませんでした。"));
    return text;
}
