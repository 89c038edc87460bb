// JPEG load and save.
#include "imaging/yjpeg.h"

#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"

bool YJpeg_Decode(YDIB* picture, const std::uint8_t* bytes, std::size_t size, int* status) {
    const int result = YImageFile_DecodeCodec(CODEC_JPEG, picture, bytes, size);
    // Only the too-large result keeps a status of its own; every other codec error becomes the
    // general failure.
    if (status)
        *status = result == CODEC_OK        ? kImageFileOk
                  : result == CODEC_E_LARGE ? kImageFileTooLarge
                                            : kImageFileFailed;
    return result == CODEC_OK;
}

bool YJpeg_Load(YDIB* picture, const YStr& path, int* status) {
    picture->Release();
    // Set ahead of the read so that the early return reports failure; the decoder overwrites it
    // with its own result.
    if (status) *status = kImageFileFailed;
    std::vector<std::uint8_t> bytes;
    if (!YImageFile_ReadAll(path, &bytes)) return false;
    return YJpeg_Decode(picture, bytes.data(), bytes.size(), status);
}

bool YJpeg_Encode(const YDIB& picture, int quality, std::vector<std::uint8_t>* file, int* status) {
    if (status) *status = kImageFileFailed;
    file->clear();
    // Must live until the encoding is done, since source may point to it.
    YDIB copy;
    const YDIB* source = YImageFile_SaveDepth(picture, &copy, false);
    if (!source) return false;
    const CODECIMAGE image = YImageFile_View(*source);
    CODECBUFFER out{};
    if (CodecEncode(CODEC_JPEG, &image, quality, &out) != CODEC_OK) return false;
    // The codec's buffer is copied out before it is given back, so the caller's vector owns its
    // bytes.
    file->assign(out.data, out.data + out.size);
    CodecFreeBuffer(&out);
    if (status) *status = kImageFileOk;
    return true;
}

bool YJpeg_Save(const YDIB& picture, const YStr& path, int quality, int* status) {
    std::vector<std::uint8_t> file;
    if (!YJpeg_Encode(picture, quality, &file, status)) return false;
    if (!YImageFile_WriteAll(path, file.data(), file.size())) {
        // Encoding has already set the status to success, so a failed write has to take that back.
        if (status) *status = kImageFileFailed;
        return false;
    }
    return true;
}
