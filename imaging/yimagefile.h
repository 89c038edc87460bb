// Picture files of nine kinds: BMP, JPEG, PNG, GIF, TIFF, ICO, TGA, PCX and
// JPEG 2000. Loads and saves by type code or by the path's extension, the open
// and save dialogs for pictures and their remembered settings.
#pragma once

#include "foundation/ystr.h"
#include "window/ydib.h"

#include <cstdint>

class YWin0;

// Status codes of a load or save.
constexpr int kImageFileOk = 300;
constexpr int kImageFileFailed = 301;
constexpr int kImageFileCannotOpen = 302;
constexpr int kImageFileShort = 303;
constexpr int kImageFileCannotCreate = 305;
constexpr int kImageFileNoSection = 306;
constexpr int kImageFileCannotDecode = 308;
// A picture wider, taller or of more pixels than the readers take.
constexpr int kImageFileTooLarge = 309;

// Type codes.
constexpr int kImageTypeBmp = 1;
constexpr int kImageTypeJpeg = 2;
constexpr int kImageTypePng = 3;
constexpr int kImageTypeGif = 4;
constexpr int kImageTypeTiff = 5;
constexpr int kImageTypeIco = 6;
constexpr int kImageTypeTga = 7;
constexpr int kImageTypePcx = 8;
constexpr int kImageTypeJp2 = 9;

// The parameters and outcome of one load or save.
struct YImageFileParam {
    explicit YImageFileParam(YWin0* owner = nullptr, int type = 0);
    ~YImageFileParam();

    // The path into the param, type 0, then the dialog; true when confirmed.
    bool RunImportDialog(const YStr& path);
    bool RunExportDialog(const YStr& path);

    YWin0* owner = nullptr;
    int status = 0;
    int jpegQuality = 90;
    YStr path;
    int type = 0;
    int reserved1 = 0;
    int reserved2 = 0;
    int bitsPerPixel = 24; // depth of the picture to be exported; above 8 no GIF is offered
    // Of a failed save: the encoder's refusal of the picture (CODEC_E_*), else
    // the system's code of the failed write; 0 when unknown.
    int refusal = 0;
    std::uint32_t osError = 0;
};

// The type of an extension with its dot, compared exactly (lower-case it first); 0 for others.
int YImageFile_TypeOfExt(const YStr& ext);
// The extension appended for a type; false (and empty) for other types.
bool YImageFile_ExtOfType(int type, YStr& ext);
// Appends the type's dialog filter text; other types append nothing.
void YImageFile_FilterOfType(int type, YStr& text);
// The type of a path by its lower-cased extension.
int YImageFile_TypeOfPath(const YStr& path);

// Loads or saves by type (0: by the path's extension), storing the type used in
// the param; the status is in the param. A failed load leaves an empty picture.
bool YImageFile_Load(YImageFileParam* param, YDIB* picture, const YStr& path, int type);
bool YImageFile_Save(YDIB* picture, YImageFileParam* param, const YStr& path, int type);
// Why the save of the param failed, in the user's words: the encoder's
// refusal of the picture for its kind of file, else the system's error;
// false and empty when neither has words.
bool YImageFile_SaveFailureText(const YImageFileParam& param, YStr& text);
// The same with a param made on the spot (quality 90, 24 bits per pixel).
bool YImageFile_LoadDIB(int type, YDIB* picture, const YStr& path, int* status);
bool YImageFile_SaveDIB(int type, YDIB* picture, const YStr& path, int* status);
// YImageFile_LoadDIB by the path's extension, a JPEG turned the way its EXIF
// orientation shows it.
bool YImageFile_LoadUpright(YDIB* picture, const YStr& path, int* status);

// Types 3 to 9 through the codecs of the platform layer.
bool YImageFile_LoadCx(const YStr& path, int* status, YDIB* picture, int type);
bool YImageFile_SaveCx(YDIB* picture, const YStr& path, int type, int* status);
// A PNG whose rows are each filtered against the one above: quick to write
// and read for pictures of flat areas such as stitch planes.
bool YImageFile_SavePngFlat(YDIB* picture, const YStr& path, int* status);
// A file of type 1 to 9 already in memory. A PNG is written over the picture's
// own pixels when it already has the decoded size and depth.
bool YImageFile_Decode(int type, YDIB* picture, const std::uint8_t* bytes, std::size_t size,
                       int* status);

// The open and save dialogs; true when the user confirmed.
bool YImageFile_ImportDialog(YWin0* owner, const YStr& folder, YStr& path, int& type);
bool YImageFile_ExportDialog(int& type, YWin0* owner, const YImageFileParam& param,
                             const YStr& folder, YStr& path);
