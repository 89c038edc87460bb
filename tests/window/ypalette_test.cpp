/*
 * Tests the 256-entry logical palette and the device-context hook that selects it for windows with
 * the palette style. One group attaches contexts to a child window and checks that the hook
 * selects the shared palette, remembers the one it replaced and puts that back on detach. The
 * other works on the palette alone: setting entries, building the grey ramp, rebuilding and
 * freeing. Palette and hook are shared state, so both fixtures free the palette after each test.
 */
#include "window/yatexit.h"
#include "window/ydc.h"
#include "window/ypalette.h"
#include "window/ywin1.h"
#include "window/ywinlog.h"
#include "winfixture.h"

#include <algorithm>
#include <vector>

namespace hl = yplat::headless;

namespace {

// Reads the entries back through GDI from the current handle, so the tests see what the palette
// object holds and not just the record.
std::vector<PALETTEENTRY> Entries() {
    std::vector<PALETTEENTRY> entries(kPaletteSize);
    EXPECT_EQ(GetPaletteEntries(YPalette_Handle(), 0, kPaletteSize, entries.data()),
              static_cast<UINT>(kPaletteSize));
    return entries;
}

bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue &&
           a.peFlags == b.peFlags;
}

// Hook calls seen after the palette's hook, passed on to whatever came before.
std::vector<std::pair<YDC*, int>> chained;
// The hook that was installed before CountingHook. It must be read before CountingHook is set, or
// the call would lead back to itself.
YDCHook beforeCounting = nullptr;
void CountingHook(YDC* dc, int phase) {
    chained.emplace_back(dc, phase);
    if (beforeCounting) beforeCounting(dc, phase);
}

class PlainWin : public YWin1 {};

class PaletteHook : public wintest::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // Each test starts with no device-context hook and leaves the one it found.
        savedHook_ = YDC_GetHook();
        YDC_SetHook(nullptr);
        top_ = TopLevel(YWin0::kSecondary, "", {0, 0, 199, 99});
        window_ = new PlainWin;
        window_->SetKind(YWin0::kChild);
        ASSERT_TRUE(window_->Create({5, 5, 44, 34}, top_, 3));
        hl::PumpMessages();
    }
    void TearDown() override {
        delete window_;
        // The palette is freed before the saved hook returns, so whatever the palette did to the
        // hook, the next test finds the one from before SetUp.
        YPalette_Free();
        YDC_SetHook(savedHook_);
        WinTest::TearDown();
    }
    YDCHook savedHook_ = nullptr;
    wintest::Probe* top_ = nullptr;
    PlainWin* window_ = nullptr;
};

TEST_F(PaletteHook, PaletteWindowsGetThePaletteAndGiveItBack) {
    beforeCounting = YDC_GetHook();
    // CountingHook goes in before YPalette_Init, so the palette's hook finds it as its predecessor
    // and must pass calls on to it.
    YDC_SetHook(CountingHook);
    ASSERT_TRUE(YPalette_Init());
    ASSERT_NE(YPalette_Handle(), nullptr);
    chained.clear();
    window_->SetStyleBits(YWin0::kStylePalette, true);
    HDC hdc = nullptr;
    {
        // The block ends the context's life, and its destructor makes the phase 1 call that the
        // count below expects.
        YClientDC dc(window_);
        hdc = dc.Handle();
        ASSERT_TRUE(dc.UsesPalette());
        EXPECT_EQ(GetCurrentObject(hdc, OBJ_PAL), YPalette_Handle());
        EXPECT_EQ(dc.SavedPalette(), dc.ObjectAtAttach(YDC::kAtPalette));
        EXPECT_NE(dc.SavedPalette(), nullptr);
    }
    ASSERT_EQ(chained.size(), 2u)
        << "the hook installed before the palette's sees attach and detach";
    EXPECT_EQ(chained[0].second, 0);
    EXPECT_EQ(chained[1].second, 1);
}

TEST_F(PaletteHook, OtherWindowsKeepTheirOwnPalette) {
    ASSERT_TRUE(YPalette_Init());
    window_->SetStyleBits(YWin0::kStylePalette, false);
    YClientDC dc(window_);
    EXPECT_FALSE(dc.UsesPalette());
    EXPECT_NE(GetCurrentObject(dc.Handle(), OBJ_PAL), YPalette_Handle());
    EXPECT_EQ(dc.SavedPalette(), nullptr);
}

TEST_F(PaletteHook, DetachPutsTheSavedPaletteBack) {
    ASSERT_TRUE(YPalette_Init());
    window_->SetStyleBits(YWin0::kStylePalette, true);
    YClientDC dc(window_);
    const HPALETTE original = dc.SavedPalette();
    // A second attach keeps the palette saved first.
    dc.OnAttach();
    EXPECT_EQ(dc.SavedPalette(), original);
    // Phase 1 is run by hand while the context is alive, so that its palette can still be
    // inspected after the detach.
    YPalette_DCHook(&dc, 1);
    EXPECT_EQ(GetCurrentObject(dc.Handle(), OBJ_PAL), original);
    EXPECT_EQ(dc.SavedPalette(), nullptr);
}

TEST_F(PaletteHook, DetachAfterTheRebuildStillGivesTheOriginalBack) {
    ASSERT_TRUE(YPalette_Init());
    window_->SetStyleBits(YWin0::kStylePalette, true);
    YClientDC dc(window_);
    const HPALETTE original = dc.SavedPalette();
    const HPALETTE first = YPalette_Handle();
    // Free and rebuild change the shared handle while this context still has the first palette
    // selected. The detach must therefore rely on the palette saved in the context and not on the
    // current handle.
    YPalette_Free();
    ASSERT_TRUE(YPalette_Rebuild());
    EXPECT_NE(YPalette_Handle(), nullptr);
    EXPECT_EQ(GetCurrentObject(dc.Handle(), OBJ_PAL), first) << "selected until detached";
    YPalette_DCHook(&dc, 1);
    EXPECT_EQ(GetCurrentObject(dc.Handle(), OBJ_PAL), original);
}

TEST_F(PaletteHook, DeviceContextsBeforeThePaletteAreLeftAlone) {
    YPalette_Free();
    window_->SetStyleBits(YWin0::kStylePalette, true);
    YClientDC dc(window_);
    EXPECT_EQ(dc.SavedPalette(), nullptr);
    // Phase 0 is the attach. With no palette made there is nothing to select, so nothing may be
    // saved either.
    YPalette_DCHook(&dc, 0);
    EXPECT_EQ(dc.SavedPalette(), nullptr);
}

class Palette : public ::testing::Test {
protected:
    void TearDown() override { YPalette_Free(); }
};

TEST_F(Palette, LogicalPaletteHas256BlackEntries) {
    ASSERT_TRUE(YPalette_CreateLogical());
    ASSERT_NE(YPalette_Record(), nullptr);
    EXPECT_EQ(YPalette_Record()->count, 256);
    for (const PALETTEENTRY& e : Entries())
        EXPECT_TRUE(Same(e, PALETTEENTRY{0, 0, 0, 0}));
}

TEST_F(Palette, EntriesAreSetInsideTheCountAndRefusedOutside) {
    ASSERT_TRUE(YPalette_CreateLogical());
    EXPECT_TRUE(YPalette_SetColor(5, RGB(10, 20, 30)));
    // 255 is the last valid index; -1 and 256 below are the nearest refused ones, and each refusal
    // logs exactly one error.
    EXPECT_TRUE(YPalette_SetEntry(255, PALETTEENTRY{1, 2, 3, PC_NOCOLLAPSE}));
    const std::vector<PALETTEENTRY> entries = Entries();
    EXPECT_TRUE(Same(entries[5], PALETTEENTRY{10, 20, 30, 0}));
    EXPECT_TRUE(Same(entries[255], PALETTEENTRY{1, 2, 3, PC_NOCOLLAPSE}));
    for (int bad : {-1, 256, 1000}) {
        const int errors = YWinLog_ErrorCount();
        EXPECT_FALSE(YPalette_SetColor(bad, RGB(1, 1, 1))) << bad;
        EXPECT_EQ(YWinLog_ErrorCount(), errors + 1);
        EXPECT_EQ(YWinLog_LastError(), kErrPaletteEntry);
    }
}

TEST_F(Palette, EntriesWithoutAPaletteAreRefused) {
    YPalette_Free();
    ASSERT_EQ(YPalette_Record(), nullptr);
    const int errors = YWinLog_ErrorCount();
    EXPECT_FALSE(YPalette_SetColor(0, RGB(1, 1, 1)));
    EXPECT_FALSE(YPalette_SetEntry(0, PALETTEENTRY{}));
    EXPECT_EQ(YWinLog_ErrorCount(), errors + 2);
    EXPECT_EQ(YWinLog_LastError(), kErrPaletteEntry);
}

TEST_F(Palette, ReservedColoursFrameAGreyRamp) {
    YScreenPalette screen;
    screen.size = 256;
    screen.reserved = 20;
    for (int i = 0; i < 256; ++i)
        screen.entries.push_back(PALETTEENTRY{static_cast<BYTE>(i), 7, 9, 0});
    // With 20 of 256 reserved, ten screen entries stay at each end, 0 to 9 and 246 to 255, and the
    // 236 between them become greys.
    ASSERT_TRUE(YPalette_CreateFrom(screen));
    const std::vector<PALETTEENTRY> entries = Entries();
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Same(entries[i], screen.entries[i])) << i;
        EXPECT_TRUE(Same(entries[246 + i], screen.entries[246 + i])) << 246 + i;
    }
    EXPECT_EQ(entries[10].peRed, 0);
    EXPECT_EQ(entries[245].peRed, 255);
    std::vector<int> levels;
    for (int i = 10; i <= 245; ++i) {
        EXPECT_TRUE(entries[i].peRed == entries[i].peGreen &&
                    entries[i].peRed == entries[i].peBlue);
        EXPECT_EQ(entries[i].peFlags, 0);
        levels.push_back(entries[i].peRed);
    }
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    EXPECT_EQ(std::adjacent_find(levels.begin(), levels.end()), levels.end());
    // Starting at 7 in steps of 13 up to 254 gives 20 missing levels, exactly the 256 - 236 that
    // do not fit. The neighbours 6 and 8 must still be there.
    for (int skipped = 7; skipped < 256; skipped += 13)
        EXPECT_EQ(std::count(levels.begin(), levels.end(), skipped), 0) << skipped;
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 8), 1);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 6), 1);
}

TEST_F(Palette, GreyRampEndsAtWhiteForOtherReservedCounts) {
    for (int reserved : {2, 4, 20}) {
        // The arguments are the reserved count and the length: 4 reserved leaves 252 levels, which
        // still run from 0 to 255. With nothing reserved the ramp just counts up.
        const std::vector<std::uint8_t> ramp = YPalette_GreyRamp(reserved, 256 - reserved);
        ASSERT_EQ(ramp.size(), static_cast<size_t>(256 - reserved));
        EXPECT_EQ(ramp.front(), 0) << reserved;
        EXPECT_EQ(ramp.back(), 255) << reserved;
    }
    EXPECT_EQ(YPalette_GreyRamp(0, 3), (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_TRUE(YPalette_GreyRamp(20, 0).empty());
}

TEST_F(Palette, TrueColourScreenGivesBlackEntries) {
    int size = -1, reserved = -1;
    YScreen_GetPaletteCaps(&size, &reserved);
    EXPECT_EQ(reserved, 0);
    ASSERT_TRUE(YPalette_CreateSystem());
    for (const PALETTEENTRY& e : Entries())
        EXPECT_TRUE(Same(e, PALETTEENTRY{0, 0, 0, 0}));
    // A device reporting more reserved colours than entries keeps to the 256.
    YScreenPalette odd;
    odd.size = 16;
    odd.reserved = 1000;
    EXPECT_TRUE(YPalette_CreateFrom(odd));
    EXPECT_EQ(YPalette_Record()->count, 256);
}

TEST_F(Palette, RebuildReplacesTheHandleAndFreeEmptiesTheRecord) {
    ASSERT_TRUE(YPalette_Init());
    EXPECT_TRUE(YPalette_IsInitialized());
    // YPalette_Init puts YPalette_Free at the head of the exit chain, so running the chain
    // releases the palette.
    EXPECT_EQ(YAtExitChain_Head(), &YPalette_Free);
    EXPECT_TRUE(YPalette_Rebuild());
    EXPECT_NE(YPalette_Handle(), nullptr);
    EXPECT_EQ(YPalette_Record()->count, 256);
    EXPECT_TRUE(YPalette_Free());
    EXPECT_EQ(YPalette_Record(), nullptr);
    EXPECT_FALSE(YPalette_IsInitialized());
}

} // namespace
