// The pixels of the button faces in each state, as the window shows them.
#include "controlsfixture.h"

#include "controls/ybutton.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

using ctltest::ControlsTest;

COLORREF C(unsigned index) {
    return YUIColors_Color(index);
}

// The sum of the three channels must stay below 3 * 0x50 = 240. Black gives 0 and counts; the grey
// 0x808080 of a disabled label gives 384 and does not.
bool Dark(COLORREF c) {
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x50;
}

// A copy of a window's client pixels, stored row by row, so shots of different buttons can be
// compared after the windows have changed.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    // In a shot 80 pixels wide, point (5, 2) is index 2 * 80 + 5 = 165. The coordinates are not
    // checked, so they must lie inside the shot.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Dark pixels in the area inset by `inset`.
    std::set<std::pair<int, int>> DarkPixels(int inset = 4) const {
        // With the usual inset of 4 the frame and focus lines at the edge are left out, and what
        // remains is the label or glyph.
        std::set<std::pair<int, int>> out;
        for (int y = inset; y < height - inset; ++y)
            for (int x = inset; x < width - inset; ++x)
                if (Dark(At(x, y))) out.insert({x, y});
        return out;
    }
    YRect DarkBox() const {
        // Starts inside out, so the first dark pixel sets all four edges. With no dark pixel, left
        // stays greater than right, which callers can test for.
        YRect r{width, height, -1, -1};
        for (auto [x, y] : DarkPixels()) {
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x);
            r.bottom = std::max(r.bottom, y);
        }
        return r;
    }
};

using Prep = std::function<void(YButton*)>;

// Builds a button, brings it into a state and reads back its pixels: Make creates and prepares it,
// Take copies the client area, and Face does both. Shots from different slots can be compared
// whole because the slots are all the same size.
class Faces : public ControlsTest {
protected:
    template <class T = YButton> T* Make(const char* caption, const Prep& setup = {}) {
        // Keep must run before Create, since the id and the slot are both worked out from
        // widgets_.size() with the new button already counted.
        T* b = Keep(new T);
        b->SetCaptionText(caption);
        b->SetInputFlags(b->InputFlags() | YWin0::kInputTabStop);
        EXPECT_TRUE(b->Create(dlg_, static_cast<std::uint16_t>(100 + widgets_.size()), Slot()));
        // Runs after Create because some preparations need the window handle, and before the pump
        // and repaint so that the new state is what gets painted.
        if (setup) setup(b);
        Pump();
        b->Repaint(nullptr);
        return b;
    }
    static Shot Take(YWin0* w) {
        Shot s;
        const YRect r = w->GetClientRect();
        // The client rectangle includes its right and bottom edges, hence the 1: a button made in
        // a slot gives 80 by 26 pixels.
        s.width = r.right + 1;
        s.height = r.bottom + 1;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                s.pixels.push_back(Pixel(w, x, y));
        return s;
    }
    template <class T = YButton> Shot Face(const char* caption, const Prep& setup = {}) {
        return Take(Make<T>(caption, setup));
    }
    // Each button gets its own place, so that none covers another.
    YRect Slot() {
        // The newest widget is the last in the list. Four fit in a row, 100 pixels apart, with
        // rows 32 apart: index 5 gives x = 10 + 1 * 100 = 110 and y = 10 + 1 * 32 = 42.
        const int i = static_cast<int>(widgets_.size()) - 1;
        const int x = 10 + (i % 4) * 100, y = 10 + (i / 4) * 32;
        return {x, y, x + 79, y + 25};
    }
};

// Sets the state bit directly, with no pointer involved, so that only the painting is tested.
const Prep kHot = [](YButton* b) { b->SetWidgetState(YWidget::kStateHot, true); };
const Prep kPressed = [](YButton* b) { b->Press(1, 1); };
const Prep kDisabled = [](YButton* b) { EnableWindow(b->Handle(), FALSE); };
const Prep kFocused = [](YButton* b) { b->SetFocus(); };
const Prep kChecked = [](YButton* b) { b->SetCheck(true, false); };

TEST_F(Faces, PushButtonFaceColoursFollowTheState) {
    struct Case {
        const char* name;
        Prep setup;
        std::vector<std::pair<YPoint, COLORREF>> expect;
    };
    // A point at the corner reads the frame and one at (5, 5) the face inside it. Normal and
    // pressed share the same face colour; their difference is in the frame and the label, which
    // another test covers. The default button has two frame pixels of colour 60 before the lighter
    // line at (2, 2).
    const Case cases[] = {
        {"normal", {}, {{{5, 5}, C(30)}}},
        {"hot", kHot, {{{5, 5}, C(35)}}},
        {"pressed", kPressed, {{{5, 5}, C(30)}}},
        {"disabled", kDisabled, {{{5, 5}, C(22)}}},
        {"focused", kFocused, {{{0, 0}, C(28)}, {{1, 1}, C(29)}, {{5, 5}, C(30)}}},
        {"default",
         [](YButton* b) {
             b->SetButtonFlags(YButton::kFlagMayDefault | YButton::kFlagDefault, true);
         },
         {{{0, 0}, C(60)}, {{1, 1}, C(60)}, {{2, 2}, C(64)}, {{8, 8}, C(30)}}},
        {"flat", [](YButton* b) { b->SetFaceStyle(YWidget::kFaceFlat); }, {{{0, 0}, C(22)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot s = Face("Go", c.setup);
        for (const auto& [p, colour] : c.expect)
            EXPECT_EQ(s.At(p.x, p.y), colour) << p.x << "," << p.y;
    }
}

// A button tells whether its caption lay whole inside its room at its last
// paint: the push button's inset, the check box's box before the caption.
TEST_F(Faces, ACaptionWiderThanItsRoomIsReportedCut) {
    // The same caption is tried in rooms of different width. Each case makes its own button
    // through a function, because the type differs and a widget can be created only inside the
    // loop, once its turn comes.
    const struct {
        const char* name;
        std::function<YButton*()> make;
        int width;
        bool fits;
    } cases[] = {
        {"push, wide", [] { return new YButton; }, 120, true},
        {"push, narrow", [] { return new YButton; }, 40, false},
        {"check, wide", [] { return new YCheckBox; }, 160, true},
        {"check, narrow", [] { return new YCheckBox; }, 90, false},
        {"radio, narrow", [] { return new YRadioButton; }, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        YButton* b = Keep(c.make());
        b->SetCaptionText("Fill Background");
        // The right edge is inclusive, so the width needs the 1 taken off: 120 pixels run from 10
        // to 129.
        ASSERT_TRUE(b->Create(dlg_, 300, {10, 300, 10 + c.width - 1, 325}));
        // The answer is worked out while painting; until then the button reports that its label
        // fits, even for the narrow cases.
        EXPECT_TRUE(b->LabelFits()) << "before a paint";
        Pump();
        b->Repaint(nullptr);
        EXPECT_EQ(b->LabelFits(), c.fits);
        // The cases all use the same place, so each button is hidden before the next one is
        // created there.
        b->Hide();
    }
}

TEST_F(Faces, PressedLabelMovesOnePixelAndToggleButtonsLookPressedWhileChecked) {
    const Shot normal = Face("Go");
    const Shot pressed = Face("Go", kPressed);
    const Shot checked = Face("Go", [](YButton* b) {
        b->SetFaceBits(YWidget::kFaceToggle, true);
        b->SetCheck(true, false);
    });
    const Shot plainChecked = Face("Go", kChecked);
    // The boxes leave out the outer 4 pixels, so they follow the label and are not disturbed by
    // the sunken frame.
    const YRect a = normal.DarkBox(), b = pressed.DarkBox(), c = checked.DarkBox();
    // Fails if the normal label has no dark pixel at all, since the comparisons below would then
    // mean nothing.
    ASSERT_LE(a.left, a.right);
    EXPECT_EQ(b.left, a.left + 1);
    EXPECT_EQ(b.top, a.top + 1);
    EXPECT_EQ(c.left, a.left) << "a checked toggle does not move its label";
    // A corner pixel stands for the frame: it differs when pressed, and a checked toggle shows the
    // same sunken one.
    EXPECT_NE(pressed.At(0, 0), normal.At(0, 0));
    EXPECT_EQ(checked.At(0, 0), pressed.At(0, 0)) << "sunken frame while checked";
    EXPECT_EQ(plainChecked.pixels, normal.pixels) << "a plain button shows no checked look";
}

TEST_F(Faces, DisabledLabelIsGreyAndUsesTheDisabledCaption) {
    const Shot off = Face("Go", kDisabled);
    // The grey label is too light to count as dark, so an empty set means that no part of the
    // normal black label was painted.
    EXPECT_TRUE(off.DarkPixels().empty());
    // An empty set alone would also fit a button with no label, so the grey itself has to be found
    // as well.
    bool grey = false;
    for (COLORREF p : off.pixels)
        grey |= p == 0x808080;
    EXPECT_TRUE(grey);
    const Shot other = Face("Go", [](YButton* b) {
        YStr text;
        text.AssignText("Unavailable");
        // Sets a second text that is used while the button is disabled. The caption is still "Go",
        // so a difference from the first disabled shot comes from this text.
        b->Text().Set(YWidgetText::kDisabledCaption, text);
        EnableWindow(b->Handle(), FALSE);
    });
    EXPECT_NE(other.pixels, off.pixels);
}

// Paints the caption with and without the mark and takes the difference: the dark pixels found
// only in the marked shot are the underline.
TEST_F(Faces, MnemonicIsUnderlinedInOneRowUnderItsLetter) {
    const Shot plain = Face("Open");
    const Shot marked = Face("&Open");
    const auto a = plain.DarkPixels(), b = marked.DarkPixels();
    std::set<int> rows;
    // Start values outside the 80 pixel shot, so the first underline pixel replaces both.
    int minX = 1000, maxX = -1;
    for (const auto& p : b) {
        if (a.count(p)) continue;
        rows.insert(p.second);
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.size(), 2u);
    const YRect box = plain.DarkBox();
    // The tail of the p reaches below the other letters and sets the bottom of the box, so the
    // line may begin one row above it.
    EXPECT_GE(*rows.begin(), box.bottom - 1) << "under the letters";
    EXPECT_LT(maxX - minX, (box.right - box.left) / 2) << "only under the first letter";
    // The plain pixels must all be in the marked shot: the mark is not drawn as a character and
    // the letters do not shift.
    for (const auto& p : a)
        EXPECT_TRUE(b.count(p)) << "the letters themselves are the same";
}

TEST_F(Faces, CheckBoxBoxFollowsTheState) {
    // Rectangle creation: the 20-pixel glyph cell starts at y = (25 - 19) / 2 = 3.
    const int y = 3;
    struct Case {
        const char* name;
        Prep setup;
        COLORREF interior;
        bool outerFrame;
    };
    const Case cases[] = {
        {"normal", {}, C(64), true},           {"hot", kHot, C(35), true},
        {"pressed", kPressed, C(30), true},    {"checked", kChecked, C(64), true},
        {"disabled", kDisabled, C(64), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot s = Face<YCheckBox>("Mesh", c.setup);
        // Reads the box's inside at (8, 16), just below the rows searched for the tick, so the
        // tick cannot cover the sample.
        EXPECT_EQ(s.At(8, y + 13), c.interior);
        EXPECT_EQ(s.At(12, y + 3), C(std::string(c.name) == "disabled" ? 63 : 33)) << "inner frame";
        EXPECT_EQ(s.At(19, y + 10), c.outerFrame ? C(63) : C(22)) << "outer frame";
        int tick = 0;
        // Counts dark pixels in a 9 by 9 area, rows 6 to 14 and columns 8 to 16. More than 4 make
        // a tick, which leaves room for a few stray dark pixels.
        for (int ty = y + 3; ty <= y + 11; ++ty)
            for (int tx = 8; tx <= 16; ++tx)
                tick += Dark(s.At(tx, ty));
        EXPECT_EQ(tick > 4, std::string(c.name) == "checked") << tick;
    }
    const Shot focused = Face<YCheckBox>("Mesh", kFocused);
    // The focus frame is two nested lines with the same colours as on a push button, here starting
    // at the box's own corner (3, 3) and not at that of the window.
    EXPECT_EQ(focused.At(3, y), C(28));
    EXPECT_EQ(focused.At(4, y + 1), C(29));
}

TEST_F(Faces, RadioButtonShowsItsDotOnlyWhenChecked) {
    const int y = 2; // (25 - 20) / 2
    const Shot off = Face<YRadioButton>("Choice");
    const Shot on = Face<YRadioButton>("Choice", kChecked);
    const Shot hot = Face<YRadioButton>("Choice", kHot);
    // (12, 11) lies in the middle of the circle, where the dot, the plain inside and the hot
    // colour can be told apart.
    EXPECT_EQ(off.At(12, y + 9), C(64));
    EXPECT_EQ(on.At(12, y + 9), C(60));
    EXPECT_EQ(hot.At(12, y + 9), C(35));
    const Shot focused = Face<YRadioButton>("Choice", kFocused);
    EXPECT_NE(focused.At(13, y), off.At(13, y)) << "the focus ellipse";
}

TEST_F(Faces, GlyphButtonTurnsItsArrowWhileCheckedAndKeepsItsFaceKind) {
    // Returns a preparation that holds copies of its arguments, as it runs after this call has
    // returned. The cast needs a YDButton, so it may be used only with Face<YDButton>.
    auto glyph = [](int kind, int flags, bool checked) -> Prep {
        return [=](YButton* b) {
            auto* d = static_cast<YDButton*>(b);
            d->SetGlyphKind(kind);
            d->SetGlyphFlags(flags);
            if (checked) d->SetCheck(true, false);
        };
    };
    const Shot right = Face<YDButton>("", glyph(YDButton::kGlyphRight, 0, false));
    // Glyph flag 1 makes a checked left arrow look exactly like an unchecked right one. The next
    // shot, checked without the flag, shows that the check alone does not turn it.
    const Shot turned = Face<YDButton>("", glyph(YDButton::kGlyphLeft, 1, true));
    const Shot left = Face<YDButton>("", glyph(YDButton::kGlyphLeft, 0, true));
    EXPECT_EQ(turned.pixels, right.pixels);
    EXPECT_NE(left.pixels, right.pixels);

    auto face = [](int kind, bool hot) -> Prep {
        return [=](YButton* b) {
            static_cast<YDButton*>(b)->SetFaceKind(kind);
            b->SetWidgetState(YWidget::kStateHot, hot);
        };
    };
    // The reference for the hot case below: the flat dark button must then have the same corner
    // pixel as the themed one.
    const Shot themed = Face<YDButton>("", face(YDButton::kFaceThemed, false));
    EXPECT_EQ(Face<YDButton>("", face(YDButton::kFaceFlat, false)).At(0, 0), C(22));
    EXPECT_EQ(Face<YDButton>("", face(YDButton::kFaceFlatDark, false)).At(0, 0), C(83));
    EXPECT_EQ(Face<YDButton>("", face(YDButton::kFaceFlatDark, true)).At(0, 0), themed.At(0, 0))
        << "a flat button shows the themed frame while hot";

    const Shot block = Face<YDButton>("", glyph(YDButton::kGlyphBlock, 0, false));
    // For a button 80 by 26 pixels this is (39, 12), inside the block glyph at the centre.
    EXPECT_EQ(block.At(block.width / 2 - 1, block.height / 2 - 1), RGB(0, 0, 0));
    const Shot grey = Face<YDButton>("", [&](YButton* b) {
        // Calls the returned preparation at once, so the glyph is set before the window is
        // disabled.
        glyph(YDButton::kGlyphBlock, 0, false)(b);
        EnableWindow(b->Handle(), FALSE);
    });
    EXPECT_EQ(grey.At(grey.width / 2 - 1, grey.height / 2 - 1), RGB(128, 128, 128));
}

} // namespace
