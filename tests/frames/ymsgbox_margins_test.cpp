// A message box holds its text with the same margins whatever its length: the
// ink of the longest line ends the right margin's width before the right
// border, as a short text's box has room to spare.
#include "dlgfixture.h"

#include "platform/headless.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace dlgtest {
namespace {

// The columns of the message area's dark pixels.
struct Ink {
    int left = INT_MAX;
    int right = -1;
};

Ink TextInk(YMsgBox* box) {
    RedrawWindow(box->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const YRect c = box->GetClientRect();
    const YRect area = box->GetMessageRect();
    Ink ink;
    for (int y = area.top; y < box->DlgLayout().barTop - 8; ++y)
        for (int x = c.left + 5; x <= c.right - 5; ++x) {
            const COLORREF p = yplat::headless::ReadPixel(box->Handle(), x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) >= 3 * 100) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

TEST_F(DlgTest, LongAndShortTextsKeepTheMargins) {
    const std::u16string wide(60, u'W');
    const std::u16string texts[] = {
        u"x",
        u"This chart already holds 227 colors. No more colors can be added.",
        u"このチャートにはすでに227色あります。これ以上色を追加できません。",
        wide,
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        YStr message;
        message.SetWide(text.c_str(), kCharsetSJIS);
        YForm<YMsgBox> form;
        ASSERT_TRUE(form.Create(owner_, YMsgBox::kControlId, 0, message, YStr()));
        YMsgBox* box = form.Get();
        box->Show();
        Pump();
        const YRect client = box->GetClientRect();
        const Ink ink = TextInk(box);
        ASSERT_GE(ink.right, ink.left);
        EXPECT_GE(ink.left, client.left + box->DlgLayout().margins[0] + YDlgBase::kMessageIndent);
        EXPECT_LE(ink.right, client.right - box->DlgLayout().margins[2]) << "the right margin";
    }
}

} // namespace
} // namespace dlgtest
