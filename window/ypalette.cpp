/*
 * Builds the logical palette from what the screen reports and feeds it to device contexts through
 * a hook. YPalette_Init installs the hook and then creates the palette; creation makes the record
 * and handle first, because the entry setters reject calls without them, and fills the entries
 * afterwards. On attach the hook stores the displaced palette in the YDC, and on detach it puts
 * that one back, so a detach does not depend on the record still existing. The record, the init
 * flag and the previous hook are shared by all these functions without a lock.
 */
#include "window/ypalette.h"

#include "window/yatexit.h"
#include "window/ydc.h"
#include "window/ywinlog.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kModule = "ypalette";

std::unique_ptr<YPaletteRecord> record;
bool initialized = false;
YDCHook previousHook = nullptr;
YAtExitLink paletteLink;

void DropRecord() {
    if (record && record->handle) DeleteObject(record->handle);
    record.reset();
}

PALETTEENTRY Grey(std::uint8_t level) {
    return PALETTEENTRY{level, level, level, 0};
}

// The system palette may have been read short or be smaller than the index asks for; such an index
// yields black.
PALETTEENTRY SystemEntry(const YScreenPalette& screen, int index) {
    if (index < 0 || index >= static_cast<int>(screen.entries.size())) return PALETTEENTRY{};
    return screen.entries[static_cast<size_t>(index)];
}

void FillBlack() {
    for (int i = 0; i < kPaletteSize; ++i)
        YPalette_SetColor(i, 0);
}

// Reserved colours from both ends of the screen's palette, greys between.
void FillReservedAndRamp(const YScreenPalette& screen, int reserved) {
    // With 20 reserved colours half is 10: entries 0-9 and 246-255 come from the two ends of the
    // screen's palette, and 236 greys fill 10-245. An odd number rounds down, and the ramp length
    // uses 2 * half, so no gap is left.
    const int half = reserved / 2;
    for (int i = 0; i < half; ++i) {
        YPalette_SetEntry(i, SystemEntry(screen, i));
        YPalette_SetEntry(kPaletteSize - half + i, SystemEntry(screen, screen.size - half + i));
    }
    const std::vector<std::uint8_t> ramp = YPalette_GreyRamp(reserved, kPaletteSize - 2 * half);
    for (size_t i = 0; i < ramp.size(); ++i)
        YPalette_SetEntry(half + static_cast<int>(i), Grey(ramp[i]));
}

} // namespace

void YScreen_GetPaletteCaps(int* size, int* reserved) {
    YClientDC screen(nullptr);
    *size = screen.Handle() ? GetDeviceCaps(screen.Handle(), SIZEPALETTE) : 0;
    *reserved = screen.Handle() ? GetDeviceCaps(screen.Handle(), NUMRESERVED) : 0;
}

YScreenPalette YScreen_ReadPalette() {
    YScreenPalette screen;
    YScreen_GetPaletteCaps(&screen.size, &screen.reserved);
    if (screen.reserved <= 0 || screen.size <= 0) return screen;
    YClientDC dc(nullptr);
    screen.entries.resize(static_cast<size_t>(screen.size));
    const UINT read = GetSystemPaletteEntries(dc.Handle(), 0, static_cast<UINT>(screen.size),
                                              screen.entries.data());
    // The call returns how many entries it read, 0 on failure; the list shrinks to that number.
    screen.entries.resize(std::min<size_t>(read, screen.entries.size()));
    return screen;
}

const YPaletteRecord* YPalette_Record() {
    return record.get();
}

HPALETTE YPalette_Handle() {
    return record ? record->handle : nullptr;
}

bool YPalette_IsInitialized() {
    return initialized;
}

bool YPalette_CreateLogical() {
    if (!record) record = std::make_unique<YPaletteRecord>();
    // The old handle goes before the new one is made, so a repeated call does not leak a palette.
    if (record->handle) DeleteObject(record->handle);
    record->count = kPaletteSize;
    // LOGPALETTE declares one entry; the block holds all of them.
    std::vector<unsigned char> block(sizeof(LOGPALETTE) +
                                     (kPaletteSize - 1) * sizeof(PALETTEENTRY));
    // The vector zeroes its bytes, so every entry starts black with flags 0.
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kPaletteSize;
    record->handle = CreatePalette(logical);
    if (record->handle) return true;
    YWinLog_Error(kErrPaletteCreate, kModule, __LINE__);
    // A record with count 0 and a null handle stays behind, and YPalette_SetEntry refuses every
    // index on it.
    record->count = 0;
    return false;
}

bool YPalette_SetEntry(int index, const PALETTEENTRY& entry) {
    if (!record || !record->handle || index < 0 || index >= record->count ||
        SetPaletteEntries(record->handle, static_cast<UINT>(index), 1, &entry) != 1) {
        YWinLog_Error(kErrPaletteEntry, kModule, __LINE__);
        return false;
    }
    return true;
}

bool YPalette_SetColor(int index, COLORREF colour) {
    return YPalette_SetEntry(
        index, PALETTEENTRY{GetRValue(colour), GetGValue(colour), GetBValue(colour), 0});
}

std::vector<std::uint8_t> YPalette_GreyRamp(int reserved, int count) {
    std::vector<std::uint8_t> levels;
    if (count <= 0) return levels;
    // Without reserved colours no level is skipped.
    const int period = reserved > 0 ? (kPaletteSize - reserved) / reserved + 2 : 0;
    // Example with 20 reserved and count 236: period is 236 / 20 + 2 = 13 and skip is 7, so the
    // levels 7, 20, 33 up to 254 are left out. That drops 20 of 256 levels, and the last one
    // pushed is 255.
    const int skip = period / 2 + 1;
    levels.reserve(static_cast<size_t>(count));
    int grey = 0;
    for (int i = 0; i < count; ++i) {
        // The cap keeps a longer ramp at white instead of wrapping round to black.
        levels.push_back(static_cast<std::uint8_t>(std::min(grey, 255)));
        ++grey;
        if (period > 0 && grey % period == skip) ++grey;
    }
    return levels;
}

bool YPalette_CreateFrom(const YScreenPalette& screen) {
    DropRecord();
    if (!YPalette_CreateLogical()) return false;
    // Capped at 256, half is at most 128 and the two reserved blocks cannot overlap.
    const int reserved = std::min(screen.reserved, kPaletteSize);
    if (reserved <= 0)
        FillBlack();
    else
        FillReservedAndRamp(screen, reserved);
    return true;
}

bool YPalette_CreateSystem() {
    return YPalette_CreateFrom(YScreen_ReadPalette());
}

// Phase 0 is the attach and phase 1 the detach. The previous hook runs in either phase, also for
// contexts that use no palette.
void YPalette_DCHook(YDC* dc, int phase) {
    const HDC hdc = dc ? dc->Handle() : nullptr;
    if (hdc && dc->UsesPalette()) {
        if (phase == 0 && record && record->handle) {
            const HPALETTE previous = SelectPalette(hdc, record->handle, TRUE);
            // A second attach (after a GDI+ binding) keeps the first saved palette.
            if (previous != record->handle) dc->SetSavedPalette(previous);
            // Realising maps the palette selected just before, so it has to come after
            // SelectPalette.
            RealizePalette(hdc);
        } else if (phase == 1 && dc->SavedPalette()) {
            // Also after the palette was freed or rebuilt meanwhile.
            SelectPalette(hdc, dc->SavedPalette(), FALSE);
            dc->SetSavedPalette(nullptr);
        }
    }
    if (previousHook) previousHook(dc, phase);
}

bool YPalette_Init() {
    if (initialized) return true;
    // Never chained to itself, and back in place when another hook replaced it.
    if (YDC_GetHook() != YPalette_DCHook) {
        previousHook = YDC_GetHook();
        YDC_SetHook(YPalette_DCHook);
    }
    if (YPalette_CreateSystem()) {
        // Set only on success: after a failed creation the next call tries again, while the hook
        // test above avoids a second installation.
        initialized = true;
        paletteLink.Register(YPalette_Free);
    }
    return true;
}

// A record left by a failed creation also counts, so a rebuild tries again. The result comes from
// the handle because YPalette_Init returns true even without a palette.
bool YPalette_Rebuild() {
    if (record) {
        DropRecord();
        YPalette_CreateSystem();
    }
    YPalette_Init();
    return YPalette_Handle() != nullptr;
}

// The hook stays installed; without a record it selects nothing on attach but still restores saved
// palettes on detach.
bool YPalette_Free() {
    const bool registered = paletteLink.Enter();
    DropRecord();
    initialized = false;
    if (registered) paletteLink.Leave();
    return true;
}
