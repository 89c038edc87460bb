/*
 * Turns LOGFONT records into font objects and finds the realized font a DC should draw with. The
 * creation calls all end in CreateFontIndirectW, which puts a FontObject into the GDI object
 * table, while stock fonts come from a factory registered at start-up. For drawing, SelectedFont
 * derives a scale from the DC's transform and asks the selected object for a font realized at that
 * scale.
 */
#include "platform/gdi/gdi_font.h"

#include "platform/gdi/font/fontcharset.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace yplat {

namespace {

LOGFONTW MakeLogFont(LONG height, LONG weight, BYTE charset, BYTE pitchAndFamily,
                     std::u16string_view face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    // Stops one short of the array, so the zero from the initializer remains as terminator.
    for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return lf;
}

// The face name ends within the record whatever the caller left in it.
LOGFONTW Terminated(const LOGFONTW& lf) {
    LOGFONTW out = lf;
    out.lfFaceName[LF_FACESIZE - 1] = 0;
    return out;
}

std::shared_ptr<GdiObject> MakeStockFont(int stockIndex) {
    return std::make_shared<FontObject>(StockLogFont(stockIndex));
}

// Exists for its side effect: the initializer registers the factory during static initialization,
// and the comma's true only gives the constant a value.
const bool kStockFontsInstalled = (SetStockFontFactory(&MakeStockFont), true);

} // namespace

FontObject::FontObject(const LOGFONTW& logFont)
    : GdiObject(GdiKind::Font), logFont_(Terminated(logFont)) {}

// Keeps one realization, so switching between two scales realizes anew each time. Callers share
// ownership, so a font already handed out outlives its replacement here.
std::shared_ptr<RealizedFont> FontObject::Realized(double scale) {
    if (!realized_ || realizedScale_ != scale) {
        realized_ = RealizeFont(logFont_, scale);
        realizedScale_ = scale;
    }
    return realized_;
}

int FontObject::GetObjectData(int size, void* out) const {
    if (!out) return sizeof(LOGFONTW);
    // The signed minimum lets a negative size reach the check below instead of becoming a huge
    // copy length.
    const int n = std::min<int>(size, sizeof(LOGFONTW));
    if (n <= 0) return 0;
    std::memcpy(out, &logFont_, static_cast<size_t>(n));
    return n;
}

// Negative heights ask for a character height, positive ones for a cell height that includes
// internal leading.
LOGFONTW StockLogFont(int stockIndex) {
    constexpr BYTE kFixed = FIXED_PITCH | FF_MODERN;
    switch (stockIndex) {
    case DEFAULT_GUI_FONT:
        return MakeLogFont(-11, FW_NORMAL, DEFAULT_CHARSET, 0, u"MS Shell Dlg");
    case ANSI_VAR_FONT:
        return MakeLogFont(-11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
                           u"MS Sans Serif");
    case ANSI_FIXED_FONT:
        return MakeLogFont(-12, FW_NORMAL, ANSI_CHARSET, kFixed, u"Courier New");
    case OEM_FIXED_FONT:
        return MakeLogFont(12, FW_NORMAL, OEM_CHARSET, kFixed, u"Terminal");
    case SYSTEM_FIXED_FONT:
        return MakeLogFont(16, FW_NORMAL, DEFAULT_CHARSET, kFixed, u"Fixedsys");
    default:
        return MakeLogFont(16, FW_BOLD, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System");
    }
}

double TextScale(const DeviceContext& dc) {
    if (dc.IsIdentityTransform()) return 1.0;
    // ScaleHeight returns whole units, so a large probe keeps the fraction: a result of 98304 for
    // 65536 gives 1.5. The absolute value ignores a flipped y axis, and a scale of zero falls back
    // to 1.
    constexpr LONG kProbe = 1 << 16;
    const double scale = std::abs(static_cast<double>(dc.ScaleHeight(kProbe))) / kProbe;
    return scale > 0 ? scale : 1.0;
}

std::shared_ptr<RealizedFont> SelectedFont(DeviceContext& dc) {
    const double scale = TextScale(dc);
    if (auto* font = dynamic_cast<FontObject*>(dc.State().font.get())) return font->Realized(scale);
    // This fallback is not cached here; RealizeFont is called each time.
    return RealizeFont(StockLogFont(SYSTEM_FONT), scale);
}

} // namespace yplat

using namespace yplat;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lplf) {
    if (!lplf) return nullptr;
    return static_cast<HFONT>(AddGdiObject(std::make_shared<FontObject>(*lplf)));
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf) {
    if (!lplf) return nullptr;
    LOGFONTW lf{};
    // The fields before the face name have the same layout in both records, so one block copy
    // moves them; only the name needs decoding.
    std::memcpy(&lf, lplf, offsetof(LOGFONTA, lfFaceName));
    // The length is bounded because the name may fill its array without a terminator.
    const size_t length = strnlen(lplf->lfFaceName, LF_FACESIZE);
    const std::u16string face =
        DecodeCharsetBytes(DEFAULT_CHARSET, std::string_view(lplf->lfFaceName, length));
    for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

HFONT WINAPI CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                         DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                         DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                         DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
    LOGFONTW lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    // The byte-sized fields keep only the low 8 bits of each DWORD argument.
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    // A null face name leaves the field empty; a longer one is cut to LF_FACESIZE - 1 characters.
    for (int i = 0; pszFaceName && pszFaceName[i] && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = pszFaceName[i];
    return CreateFontIndirectW(&lf);
}
