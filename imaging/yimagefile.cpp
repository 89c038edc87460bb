// Picture files: types and extensions, load and save by type.
#include "imaging/yimagefile.h"

#include "foundation/ylangtext.h"
#include "foundation/ypath.h"
#include "imaging/ybmpfile.h"
#include "imaging/yimagefile_io.h"
#include "imaging/yjpeg.h"

#include "platform/winerror.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Maps picture type codes 1 to 9 to extensions and dialog filters, and routes loads and saves by
// type: BMP and JPEG to their own modules, types 3 to 9 through the codecs. YImageFile_Load and
// YImageFile_Save first settle the type, taking it from the path's extension when it is 0, then
// branch on it. Outcomes are kImageFile* codes, stored in the param or through a status pointer
// that may be null. A failed save also leaves the encoder's refusal or the system's error in the
// param, and YImageFile_SaveFailureText builds its message from these.
struct TypeInfo {
    const char* ext;
    const char* otherExt;
    const char* filter;
};

// Indexed by type code minus 1, so the rows must keep the order of the kImageType* constants:
// kTypes[4] is TIFF, type 5. The extensions are lower-case because they are compared exactly. A
// new row also needs the 9 raised in InfoOf and YImageFile_TypeOfExt.
const TypeInfo kTypes[] = {
    {".bmp", ".dib", "Bitmap (*.bmp)|*.bmp|"},
    {".jpg", ".jpeg", "Jpeg (*.jpg)|*.jpg;*.jpeg|"},
    {".png", nullptr, "PNG (*.png)|*.png|"},
    {".gif", nullptr, "GIF (*.gif)|*.gif|"},
    {".tif", ".tiff", "TIFF (*.tif)|*.tif;*.tiff|"},
    {".ico", nullptr, "Icon (*.ico)|*.ico|"},
    {".tga", nullptr, "TGA (*.tga)|*.tga|"},
    {".pcx", nullptr, "PCX (*.pcx)|*.pcx|"},
    {".jp2", nullptr, "Jpeg-2000 (*.jp2)|*.jp2|"},
};

const TypeInfo* InfoOf(int type) {
    return type >= 1 && type <= 9 ? &kTypes[type - 1] : nullptr;
}

bool IsCodecType(int type) {
    return type >= kImageTypePng && type <= kImageTypeJp2;
}

// The codec format of types 3 to 9.
CODECFORMAT CodecOf(int type) {
    // In the order of the type codes from PNG on: type 5 picks kFormats[5 - 3], CODEC_TIFF.
    static const CODECFORMAT kFormats[] = {CODEC_PNG, CODEC_GIF, CODEC_TIFF, CODEC_ICO,
                                           CODEC_TGA, CODEC_PCX, CODEC_JP2};
    // The index is not checked here; callers must have tested IsCodecType first.
    return kFormats[type - kImageTypePng];
}

void SetStatus(int* status, int value) {
    if (status) *status = value;
}

int LoadStatus(int codecResult) {
    switch (codecResult) {
    case CODEC_OK:
        return kImageFileOk;
    case CODEC_E_FORMAT:
        return kImageFileCannotDecode;
    case CODEC_E_LARGE:
        return kImageFileTooLarge;
    default:
        return kImageFileCannotCreate;
    }
}

// A refused size and a lack of memory both become kImageFileCannotCreate, so the status alone
// cannot tell them apart. SaveCodec therefore hands the raw encoder code on as well.
int SaveStatus(int codecResult) {
    switch (codecResult) {
    case CODEC_OK:
        return kImageFileOk;
    case CODEC_E_SIZE:
    case CODEC_E_MEMORY:
        return kImageFileCannotCreate;
    default:
        return kImageFileFailed;
    }
}

int ResolveType(const YStr& path, int type) {
    return type ? type : YImageFile_TypeOfPath(path);
}

} // namespace

YImageFileParam::YImageFileParam(YWin0* ownerWindow, int typeCode)
    : owner(ownerWindow), type(typeCode) {}

YImageFileParam::~YImageFileParam() = default;

int YImageFile_TypeOfExt(const YStr& ext) {
    for (int type = 1; type <= 9; ++type) {
        const TypeInfo& t = kTypes[type - 1];
        if (ext.EqualsAnsi(t.ext) || (t.otherExt && ext.EqualsAnsi(t.otherExt))) return type;
    }
    return 0;
}

bool YImageFile_ExtOfType(int type, YStr& ext) {
    const TypeInfo* t = InfoOf(type);
    // The old text is replaced even for an unknown type, so the caller never keeps a stale
    // extension.
    ext.AssignText(t ? t->ext : "");
    return t != nullptr;
}

void YImageFile_FilterOfType(int type, YStr& text) {
    if (const TypeInfo* t = InfoOf(type)) text.SetText(t->filter, true);
}

int YImageFile_TypeOfPath(const YStr& path) {
    YStr ext;
    YPath_Parts(ext, path, kPathExt);
    // The table is matched exactly, so ".JPG" finds type 2 only after lowering.
    ext.MakeLower();
    return YImageFile_TypeOfExt(ext);
}

bool YImageFile_Decode(int type, YDIB* picture, const std::uint8_t* bytes, std::size_t size,
                       int* status) {
    if (type == kImageTypeBmp) return YBmpFile_Decode(picture, bytes, size, status);
    if (type == kImageTypeJpeg) return YJpeg_Decode(picture, bytes, size, status);
    if (!IsCodecType(type)) {
        // Releasing here keeps the rule that a failed decode leaves no old picture behind.
        picture->Release();
        SetStatus(status, kImageFileFailed);
        return false;
    }
    // Only PNG asks to decode in place; for the other codec types the old picture is released
    // before decoding starts.
    const int result = LoadStatus(
        YImageFile_DecodeCodec(CodecOf(type), picture, bytes, size, type == kImageTypePng));
    SetStatus(status, result);
    return result == kImageFileOk;
}

bool YImageFile_LoadCx(const YStr& path, int* status, YDIB* picture, int type) {
    SetStatus(status, kImageFileFailed);
    // Released before anything can fail, so a wrong type or an unreadable file leaves the picture
    // empty. It also means a PNG loaded this way has no old pixels to reuse; that is for direct
    // callers of YImageFile_Decode.
    picture->Release();
    if (!IsCodecType(type)) return false;
    std::vector<std::uint8_t> bytes;
    if (!YImageFile_ReadAll(path, &bytes)) {
        SetStatus(status, kImageFileCannotOpen);
        return false;
    }
    return YImageFile_Decode(type, picture, bytes.data(), bytes.size(), status);
}

namespace {

// A refusal of the encoder goes to `refusal` when given.
bool SaveCodec(YDIB* picture, const YStr& path, int type, UINT filter, int* status,
               int* refusal = nullptr) {
    SetStatus(status, kImageFileFailed);
    if (!IsCodecType(type)) return false;
    // Must live until encoding is done: source may point to it, and the view made from source
    // points into its pixels.
    YDIB copy;
    const YDIB* source = YImageFile_SaveDepth(*picture, &copy, false);
    if (!source) {
        SetStatus(status, kImageFileCannotCreate);
        return false;
    }
    CODECIMAGE image = YImageFile_View(*source);
    image.filter = filter;
    CODECBUFFER out{};
    const int encoded = CodecEncode(CodecOf(type), &image, 90, &out);
    const int result = SaveStatus(encoded);
    if (result != kImageFileOk) {
        // Keeps the exact code that SaveStatus has merged, so that the failure text can name a
        // size limit.
        if (refusal) *refusal = encoded;
        SetStatus(status, result);
        return false;
    }
    const bool written = YImageFile_WriteAll(path, out.data, out.size);
    CodecFreeBuffer(&out);
    // A write that fails at any step is reported as kImageFileCannotOpen, even if the file did
    // open.
    SetStatus(status, written ? kImageFileOk : kImageFileCannotOpen);
    return written;
}

} // namespace

bool YImageFile_SaveCx(YDIB* picture, const YStr& path, int type, int* status) {
    return SaveCodec(picture, path, type, CODEC_FILTER_ADAPTIVE, status);
}

bool YImageFile_SavePngFlat(YDIB* picture, const YStr& path, int* status) {
    return SaveCodec(picture, path, kImageTypePng, CODEC_FILTER_UP, status);
}

bool YImageFile_Load(YImageFileParam* param, YDIB* picture, const YStr& path, int type) {
    param->status = kImageFileFailed;
    type = ResolveType(path, type);
    // Stored before the load starts, so the caller sees the resolved type after a failure too. An
    // unknown extension gives 0, which ends in the default branch with kImageFileFailed.
    param->type = type;
    switch (type) {
    case kImageTypeBmp:
        return YBmpFile_Load(picture, path, &param->status);
    case kImageTypeJpeg:
        return YJpeg_Load(picture, path, &param->status);
    default:
        if (IsCodecType(type)) return YImageFile_LoadCx(path, &param->status, picture, type);
        return false;
    }
}

namespace {

// Only the codec types can fill in the refusal. A failed BMP or JPEG save leaves it 0, and
// YImageFile_Save then takes the system's error instead.
bool SaveByType(YDIB* picture, YImageFileParam* param, const YStr& path, int type) {
    switch (type) {
    case kImageTypeBmp:
        return YBmpFile_Save(*picture, path, &param->status);
    case kImageTypeJpeg:
        return YJpeg_Save(*picture, path, param->jpegQuality, &param->status);
    default:
        return IsCodecType(type) && SaveCodec(picture, path, type, CODEC_FILTER_ADAPTIVE,
                                              &param->status, &param->refusal);
    }
}

// "An ICO file holds at most 256 x 256 pixels." of the type's encoder; false
// for a type whose encoder sets no bound of its own.
bool LargestSideText(int type, YStr& text) {
    // The type is tested before CodecOf because that indexes its table unchecked; 0 stands for no
    // bound.
    const UINT side = IsCodecType(type) ? CodecLargestSide(CodecOf(type)) : 0;
    if (side == 0) return false;
    // The + 1 skips the dot, so ".ico" gives "ico" and then "ICO".
    std::string kind = InfoOf(type)->ext + 1;
    for (char& c : kind)
        c = static_cast<char>(c - 'a' + 'A');
    const std::string number = std::to_string(side);
    // Chosen by the first letter: "An ICO", but "A TGA".
    const char* article = std::strchr("AEIOU", kind[0]) ? "An " : "A ";
    const std::string english =
        article + kind + " file holds at most " + number + " x " + number + " pixels.";
    // Widening char by char is enough, since the kind and the number are plain ASCII.
    const std::u16string wideKind(kind.begin(), kind.end());
    const std::u16string wideNumber(number.begin(), number.end());
    text = YLangText(english.c_str(), (wideKind + u"ファイルには" + wideNumber + u"×" + wideNumber +
                                       u"ピクセルまでの画像しか保存できません。")
                                          .c_str());
    return true;
}

} // namespace

bool YImageFile_Save(YDIB* picture, YImageFileParam* param, const YStr& path, int type) {
    YImageFileParam defaults;
    // Lets the rest run without null tests; the outcome details are then dropped with the local
    // param.
    if (!param) param = &defaults;
    param->status = kImageFileFailed;
    // A param may be used for several saves, so the results of an earlier one are cleared first.
    param->refusal = 0;
    param->osError = 0;
    type = ResolveType(path, type);
    param->type = type;
    // Without this, a save that fails before reaching the system would report an error left by
    // some earlier call.
    SetLastError(0);
    const bool saved = SaveByType(picture, param, path, type);
    // Read straight after the save, before another call can change it. When the encoder refused
    // the picture no system error is stored, so osError stays 0.
    if (!saved && param->refusal == 0) param->osError = GetLastError();
    return saved;
}

bool YImageFile_SaveFailureText(const YImageFileParam& param, YStr& text) {
    // Needs both a size refusal and an encoder that states its bound; otherwise the text is made
    // from osError.
    if (param.refusal == CODEC_E_SIZE && LargestSideText(param.type, text)) return true;
    return YFileErrorText(param.osError, text);
}

bool YImageFile_LoadDIB(int type, YDIB* picture, const YStr& path, int* status) {
    YImageFileParam param;
    const bool ok = YImageFile_Load(&param, picture, path, type);
    SetStatus(status, param.status);
    return ok;
}

bool YImageFile_SaveDIB(int type, YDIB* picture, const YStr& path, int* status) {
    YImageFileParam param;
    const bool ok = YImageFile_Save(picture, &param, path, type);
    SetStatus(status, param.status);
    return ok;
}

bool YImageFile_LoadUpright(YDIB* picture, const YStr& path, int* status) {
    // Goes by the extension and not the contents: a JPEG named "a.png" takes the general path and
    // is not turned.
    if (YImageFile_TypeOfPath(path) == kImageTypeJpeg)
        return YJpeg_LoadUpright(picture, path, status);
    return YImageFile_LoadDIB(0, picture, path, status);
}
