/*
 * Carries the dialog's last entries between the settings file and its controls, and turns the
 * controls into the numbers for a new chart. Reading checks each number against its bounds but
 * hands most of them on as text, because that is what the fields take. Filling puts those texts
 * into the controls first and only then asks the dialog to work out the sizes that depend on them.
 * Writing back and building the chart values both read the controls and share PaletteCode, so the
 * saved palette and the one the chart uses agree.
 */
#include "app/ydlg_newimage_settings.h"

#include "chart/ystitch_info.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "foundation/yparse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSection = "[Image]";
constexpr int kMaxStitches = 2000;
constexpr double kMaxCentimetres = 2000;
constexpr int kMaxColors = 228;
// The colour count an import uses when its field holds no whole number above zero.
constexpr int kNoColors = 16;
// Serves both as the picture side, in pixels, above which a picture counts as large and as the
// stitch count such a picture starts with.
constexpr int kImportSide = 300;
constexpr int kMaxThreads = 0x7FFF;

using D = YDlg_NewImage;

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

// The key's number when it reads within (low, high] (or [low, high] when
// inclusive), else none.
bool Number(const YIniFile& ini, const char* key, double low, double high, bool inclusive,
            double* value) {
    YStr text;
    if (!ini.GetValue(kSection, key, text)) return false;
    const double v = YStr_ToDouble(text);
    // The finite test has to be there: a NaN fails every comparison and would otherwise pass as
    // being within the bounds. On any failure *value keeps what the caller put in it.
    if (!std::isfinite(v) || v > high || v < low || (!inclusive && v == low)) return false;
    *value = v;
    return true;
}

YStr Whole(const YIniFile& ini, const char* key, double low, double high, bool inclusive,
           const char* fallback) {
    double v = 0;
    // The fraction is cut after the bounds check, so 20.7 becomes "20".
    return Number(ini, key, low, high, inclusive, &v) ? Decimal(static_cast<int>(v))
                                                      : Ansi(fallback);
}

// The key's text when its number lies within the bounds, else the fallback.
YStr Real(const YIniFile& ini, const char* key, double low, double high, bool inclusive,
          const char* fallback) {
    double v = 0;
    if (!Number(ini, key, low, high, inclusive, &v)) return Ansi(fallback);
    YStr text;
    // Fetches the text again instead of formatting the number, so the user's own spelling
    // survives: "8.50" stays "8.50".
    ini.GetValue(kSection, key, text);
    return text;
}

YStr Count(const YIniFile& ini, const char* key, const char* fallback) {
    return Real(ini, key, kYStitch_MinCount, kYStitch_MaxCount, true, fallback);
}

YStr Text(const YIniFile& ini, const char* key) {
    YStr text;
    ini.GetValue(kSection, key, text);
    return text;
}

void Put(YIniFile& ini, const char* key, const YStr& value) {
    ini.SetValue(kSection, key, value);
}

// A count field's text, or the count the chart takes when the text lies outside the bounds.
YStr CountText(YDlg_NewImage& d, std::uint16_t id, double taken) {
    if (YStitch_CountInRange(d.RealValue(id))) return d.Form().GetWidgetText(id);
    // Saves the count actually in use rather than the rejected entry, with two decimals: 28 is
    // written as "28.00". The next read then finds a number within the bounds.
    return YStr_FromFmt(YFmtArg_Double(taken, "%.2f"));
}

// A Danish selection counts only while the dialog can offer that palette. That case, and a group
// without a known selection, end as DMC.
int PaletteCode(YDlg_NewImage& d) {
    switch (d.Form().GetGroupSelection(D::kIdPalette)) {
    case D::kIdCosmo:
        return kPaletteCosmo;
    case D::kIdDanish:
        return d.danishAvailable ? kPaletteDanish : kPaletteDMC;
    default:
        return kPaletteDMC;
    }
}

int Stitches(YDlg_NewImage& d, std::uint16_t id) {
    const double v = d.RealValue(id);
    // Truncates, then clamps: 0.5 becomes 0 and then 1, while 2500 becomes 2000. The clamp works
    // on the double because converting one too large for an int is undefined.
    return static_cast<int>(std::clamp(std::trunc(v), 1.0, static_cast<double>(kMaxStitches)));
}

} // namespace

YImageSettings YImageSettings_Read(const YIniFile& ini) {
    YImageSettings s;
    s.width = Whole(ini, "LastSize_W", 0, kMaxStitches, false, "20");
    s.height = Whole(ini, "LastSize_H", 0, kMaxStitches, false, "30");
    s.widthCm = Real(ini, "LastSize_RW", 0, kMaxCentimetres, false, "8");
    s.heightCm = Real(ini, "LastSize_RH", 0, kMaxCentimetres, false, "10");
    s.countH = Count(ini, "CTPI_H", "28");
    // The empty fallback is the mark for "no separate vertical count"; a numeric default here
    // would make Fill tick the separate box.
    s.countV = Count(ini, "CTPI_V", "");
    double unit = 0;
    // Exactly 1 means per inch. A missing key, or a value such as 0.5 that lies within the bounds,
    // means per centimetre.
    s.perInch = Number(ini, "UNIT", 0, 1, true, &unit) && unit == 1;
    s.aida = Text(ini, "SheetType").EqualsAnsi("1");
    s.author = Text(ini, "Author");
    s.clothName = Text(ini, "ClothName");
    const YStr palette = Text(ini, "Palette");
    // Danish is kept here even if the dialog cannot offer it; that is decided when the controls
    // are filled.
    s.palette = palette.EqualsAnsi("4")   ? kPaletteCosmo
                : palette.EqualsAnsi("2") ? kPaletteDanish
                                          : kPaletteDMC;
    s.colors = Whole(ini, "Colors", 1, kMaxColors, true, "32");
    return s;
}

std::uint16_t YImageSettings_LeadingField(int sourceWidth, int sourceHeight) {
    // A 400 by 600 picture leads with its height and a 600 by 400 one with its width. At 200 by
    // 250 neither side exceeds 300, so the width leads although the picture is taller.
    const bool large = sourceWidth > kImportSide || sourceHeight > kImportSide;
    return large && sourceHeight > sourceWidth ? D::kIdHeight : D::kIdWidth;
}

void YImageSettings_Fill(YDlg_NewImage& d, const YImageSettings& s, int threadsPerStitch) {
    YFormLayout& f = d.Form();
    f.SetWidgetText(D::kIdThreads, Decimal(threadsPerStitch));
    f.SetGroupSelection(D::kIdCloth, s.aida ? D::kIdAida : D::kIdLinen);
    f.SetGroupSelection(D::kIdUnit, s.perInch ? D::kIdPerInch : D::kIdPerCm);
    f.SetWidgetText(D::kIdWidthCm, s.widthCm);
    f.SetWidgetText(D::kIdHeightCm, s.heightCm);
    f.SetWidgetText(D::kIdCountH, s.countH);
    const bool separate = s.countV.Count() > 0;
    f.SetCheck107(separate);
    // Without a separate count the vertical field repeats the horizontal one, so a saved 28 with
    // no vertical count shows 28 in both.
    f.SetWidgetText(D::kIdCountV, separate ? s.countV : s.countH);
    f.SetWidgetText(D::kIdAuthor, s.author);
    f.SetWidgetText(D::kIdClothName, s.clothName);
    const bool danish = s.palette == kPaletteDanish && d.danishAvailable;
    f.SetGroupSelection(D::kIdPalette, s.palette == kPaletteCosmo ? D::kIdCosmo
                                       : danish                   ? D::kIdDanish
                                                                  : D::kIdDMC);
    // The saved stitch sizes are used only here; an import takes its size from the picture
    // instead.
    if (d.mode != D::kModeImport) {
        f.SetWidgetText(D::kIdWidth, s.width);
        f.SetWidgetText(D::kIdHeight, s.height);
        d.UpdateSizeTexts(D::kIdWidth);
        return;
    }
    f.SetWidgetText(D::kIdColors, s.colors);
    const bool large = d.sourceWidth > kImportSide || d.sourceHeight > kImportSide;
    // An 800 by 600 picture puts 300 in both fields, and the synchronisation below is told which
    // of them leads. A 120 by 90 picture goes in as it is, one stitch per pixel.
    f.SetWidgetText(D::kIdWidth, large ? Decimal(kImportSide) : Decimal(d.sourceWidth));
    f.SetWidgetText(D::kIdHeight, large ? Decimal(kImportSide) : Decimal(d.sourceHeight));
    const std::uint16_t lead = YImageSettings_LeadingField(d.sourceWidth, d.sourceHeight);
    d.SyncImportSize(lead);
    d.SyncImportSize(D::kIdWidthCm);
    d.UpdateSizeTexts(lead);
    d.UpdateSizeTexts(D::kIdWidthCm);
}

void YImageSettings_Write(YIniFile& ini, YDlg_NewImage& d) {
    YFormLayout& f = d.Form();
    // Each mode writes only the keys it owns, so an import does not replace the sizes last used
    // for a new chart.
    if (d.mode == D::kModeImport) {
        Put(ini, "Colors", f.GetWidgetText(D::kIdColors));
    } else {
        Put(ini, "LastSize_W", f.GetWidgetText(D::kIdWidth));
        Put(ini, "LastSize_H", f.GetWidgetText(D::kIdHeight));
        Put(ini, "LastSize_RW", f.GetWidgetText(D::kIdWidthCm));
        Put(ini, "LastSize_RH", f.GetWidgetText(D::kIdHeightCm));
    }
    Put(ini, "Author", f.GetWidgetText(D::kIdAuthor));
    Put(ini, "ClothName", f.GetWidgetText(D::kIdClothName));
    Put(ini, "Palette", Decimal(PaletteCode(d)));
    Put(ini, "SheetType", Ansi(f.GetGroupSelection(D::kIdCloth) == D::kIdAida ? "1" : "0"));
    Put(ini, "CTPI_H", CountText(d, D::kIdCountH, d.CountX()));
    const double countV = d.CountY();
    // Zero stands for "same as the horizontal count". It lies below the smallest count, so the
    // next read rejects it and gets the empty text, which leaves the separate box unticked.
    Put(ini, "CTPI_V", countV == 0 ? Ansi("0") : CountText(d, D::kIdCountV, countV));
    Put(ini, "UNIT", Ansi(d.IsPerInch() ? "1" : "0"));
}

YNewChartValues YDlg_NewImage_NewChartValues(YDlg_NewImage& d) {
    YFormLayout& f = d.Form();
    YNewChartValues v;
    v.width = Stitches(d, D::kIdWidth);
    v.height = Stitches(d, D::kIdHeight);
    v.title = f.GetWidgetText(D::kIdTitle);
    v.author = f.GetWidgetText(D::kIdAuthor);
    v.clothName = f.GetWidgetText(D::kIdClothName);
    v.countX = static_cast<float>(d.CountX());
    v.countY = static_cast<float>(d.CountY());
    const double threads = d.RealValue(D::kIdThreads);
    v.threadsPerStitch = static_cast<int>(std::clamp(std::trunc(threads), 1.0, 1.0 * kMaxThreads));
    v.perInch = d.IsPerInch();
    v.aida = f.GetGroupSelection(D::kIdCloth) == D::kIdAida;
    v.paletteCode = PaletteCode(d);
    if (d.mode == D::kModeImport) {
        const double colors = std::trunc(d.RealValue(D::kIdColors));
        // Truncation comes before the test, so 0.5 counts as no entry and gives 16, while 500 is
        // held to 228. Outside an import the field is not read and colors stays 0.
        v.colors = colors <= 0 ? kNoColors : static_cast<int>(std::min(colors, 1.0 * kMaxColors));
    }
    return v;
}
