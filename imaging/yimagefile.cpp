// Picture files: types and extensions, load and save by type.
#include "imaging/yimagefile.h"

#include "foundation/ypath.h"
#include "imaging/ybmpfile.h"
#include "imaging/yimagefile_io.h"
#include "imaging/yjpeg.h"

#include <vector>

namespace {

struct TypeInfo {
    const char* ext;
    const char* otherExt;
    const char* filter;
};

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
    static const CODECFORMAT kFormats[] = {CODEC_PNG, CODEC_GIF, CODEC_TIFF, CODEC_ICO,
                                           CODEC_TGA, CODEC_PCX, CODEC_JP2};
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
    ext.AssignText(t ? t->ext : "");
    return t != nullptr;
}

void YImageFile_FilterOfType(int type, YStr& text) {
    if (const TypeInfo* t = InfoOf(type)) text.SetText(t->filter, true);
}

int YImageFile_TypeOfPath(const YStr& path) {
    YStr ext;
    YPath_Parts(ext, path, kPathExt);
    ext.MakeLower();
    return YImageFile_TypeOfExt(ext);
}

bool YImageFile_Decode(int type, YDIB* picture, const std::uint8_t* bytes, std::size_t size,
                       int* status) {
    if (type == kImageTypeBmp) return YBmpFile_Decode(picture, bytes, size, status);
    if (type == kImageTypeJpeg) return YJpeg_Decode(picture, bytes, size, status);
    if (!IsCodecType(type)) {
        picture->Release();
        SetStatus(status, kImageFileFailed);
        return false;
    }
    const int result = LoadStatus(
        YImageFile_DecodeCodec(CodecOf(type), picture, bytes, size, type == kImageTypePng));
    SetStatus(status, result);
    return result == kImageFileOk;
}

bool YImageFile_LoadCx(const YStr& path, int* status, YDIB* picture, int type) {
    SetStatus(status, kImageFileFailed);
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

bool SaveCodec(YDIB* picture, const YStr& path, int type, UINT filter, int* status) {
    SetStatus(status, kImageFileFailed);
    if (!IsCodecType(type)) return false;
    YDIB copy;
    const YDIB* source = YImageFile_SaveDepth(*picture, &copy, false);
    if (!source) {
        SetStatus(status, kImageFileCannotCreate);
        return false;
    }
    CODECIMAGE image = YImageFile_View(*source);
    image.filter = filter;
    CODECBUFFER out{};
    const int result = SaveStatus(CodecEncode(CodecOf(type), &image, 90, &out));
    if (result != kImageFileOk) {
        SetStatus(status, result);
        return false;
    }
    const bool written = YImageFile_WriteAll(path, out.data, out.size);
    CodecFreeBuffer(&out);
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

bool YImageFile_Save(YDIB* picture, YImageFileParam* param, const YStr& path, int type) {
    YImageFileParam defaults;
    if (!param) param = &defaults;
    param->status = kImageFileFailed;
    type = ResolveType(path, type);
    param->type = type;
    switch (type) {
    case kImageTypeBmp:
        return YBmpFile_Save(*picture, path, &param->status);
    case kImageTypeJpeg:
        return YJpeg_Save(*picture, path, param->jpegQuality, &param->status);
    default:
        if (IsCodecType(type)) return YImageFile_SaveCx(picture, path, type, &param->status);
        return false;
    }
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
    if (YImageFile_TypeOfPath(path) == kImageTypeJpeg)
        return YJpeg_LoadUpright(picture, path, status);
    return YImageFile_LoadDIB(0, picture, path, status);
}
