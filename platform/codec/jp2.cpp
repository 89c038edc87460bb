// JPEG 2000 through OpenJPEG over memory: JP2 files and bare code streams are
// read; JP2 files are written losslessly.
#include "platform/codec/codec.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace yplat::codec {
namespace {

// Connects OpenJPEG to memory and converts between its integer component planes and the packed
// rows of CODECIMAGE. MemStream is the state the stream callbacks share: reading works on data and
// size, writing on out, and pos marks the place for both. MakeStream attaches the callbacks, and a
// Session owns stream, codec and image so that early returns free them. DecodeJp2 checks sizes and
// components from the header before it decodes, then checks the components again afterwards.
// EncodeJp2 fills the planes first, since the encoder is set up from the finished image.
struct MemStream {
    const BYTE* data;
    size_t size;
    size_t pos;
    ByteWriter* out;
};

OPJ_SIZE_T ReadProc(void* buf, OPJ_SIZE_T n, void* user) {
    auto* s = static_cast<MemStream*>(user);
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (s->pos >= s->size) return static_cast<OPJ_SIZE_T>(-1);
    const size_t take = std::min<size_t>(n, s->size - s->pos);
    std::memcpy(buf, s->data + s->pos, take);
    s->pos += take;
    return take;
}

OPJ_SIZE_T WriteProc(void* buf, OPJ_SIZE_T n, void* user) {
    auto* s = static_cast<MemStream*>(user);
    // Writes at pos rather than at the end, because OpenJPEG seeks back to fill in box lengths
    // once the code stream is complete. pos moves only after a successful write.
    s->out->PutAt(s->pos, buf, n);
    if (s->out->Failed()) return static_cast<OPJ_SIZE_T>(-1);
    s->pos += n;
    return n;
}

size_t StreamLimit(const MemStream* s) {
    // Output has no fixed end, so its limit is half the size range, which keeps positions within
    // what a signed offset can hold.
    return s->out ? SIZE_MAX / 2 : s->size;
}

OPJ_OFF_T SkipProc(OPJ_OFF_T n, void* user) {
    auto* s = static_cast<MemStream*>(user);
    // A backward skip may reach the start but not pass it.
    if (n < 0 && static_cast<size_t>(-n) > s->pos) return -1;
    // An input skip past the end stops there and reports the distance covered: at 90 of 100 bytes,
    // a skip of 50 moves and returns 10. On output, a skip beyond the limit fails.
    if (n > 0 && static_cast<uint64_t>(n) > StreamLimit(s) - s->pos) {
        if (!s->out) {
            const OPJ_OFF_T skipped = static_cast<OPJ_OFF_T>(s->size - s->pos);
            s->pos = s->size;
            return skipped;
        }
        return -1;
    }
    // Added in the signed type so that a negative n moves back.
    s->pos = static_cast<size_t>(static_cast<OPJ_OFF_T>(s->pos) + n);
    return n;
}

OPJ_BOOL SeekProc(OPJ_OFF_T pos, void* user) {
    auto* s = static_cast<MemStream*>(user);
    if (pos < 0 || static_cast<uint64_t>(pos) > StreamLimit(s)) return OPJ_FALSE;
    s->pos = static_cast<size_t>(pos);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

opj_stream_t* MakeStream(MemStream* mem, bool input) {
    opj_stream_t* stream = opj_stream_create(64 * 1024, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream) return nullptr;
    // The null free function leaves mem with the caller.
    opj_stream_set_user_data(stream, mem, nullptr);
    if (input) {
        // OpenJPEG compares lengths found in the file with the bytes left, which it can work out
        // only from this total.
        opj_stream_set_user_data_length(stream, mem->size);
        opj_stream_set_read_function(stream, ReadProc);
    } else {
        opj_stream_set_write_function(stream, WriteProc);
    }
    opj_stream_set_skip_function(stream, SkipProc);
    opj_stream_set_seek_function(stream, SeekProc);
    return stream;
}

void QuietCodec(opj_codec_t* codec) {
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_info_handler(codec, Quiet, nullptr);
}

// Owns what one decode or encode makes.
struct Session {
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
    // Members may still be null when setup stopped early, so each is tested.
    ~Session() {
        if (image) opj_image_destroy(image);
        if (codec) opj_destroy_codec(codec);
        if (stream) opj_stream_destroy(stream);
    }
};

// Judges by the leading bytes alone, because the codec must be created for one format before
// anything is read. format is set only when true is returned.
bool FormatOf(const BYTE* data, size_t size, OPJ_CODEC_FORMAT* format) {
    static const BYTE kJp2[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const BYTE kJ2k[4] = {0xFF, 0x4F, 0xFF, 0x51};
    if (size >= 12 && std::memcmp(data, kJp2, 12) == 0) {
        *format = OPJ_CODEC_JP2;
        return true;
    }
    if (size >= 4 && std::memcmp(data, kJ2k, 4) == 0) {
        *format = OPJ_CODEC_J2K;
        return true;
    }
    return false;
}

// A sample scaled to 8 bits.
BYTE Sample(const opj_image_comp_t& c, size_t i) {
    int v = c.data[i];
    // Signed samples are moved up to start at 0: at 8 bits, -128 becomes 0 and 127 becomes 255.
    if (c.sgnd) v += 1 << (c.prec - 1);
    const int top = (1 << c.prec) - 1;
    // Clamped so that the narrowing to BYTE below cannot wrap.
    v = std::clamp(v, 0, top);
    // Deep samples drop their low bits and shallow ones are stretched: 12-bit 4095 >> 4 gives 255,
    // and 4-bit 7 gives 7 * 255 / 15 = 119.
    if (c.prec > 8) return static_cast<BYTE>(v >> (c.prec - 8));
    return static_cast<BYTE>(v * 255 / top);
}

// Called after the header with decoded false, when the planes hold no data yet, and again after
// decoding. StoreRows uses one index for all components, so subsampled ones are refused and sizes
// must match the picture. The precision range keeps the shifts and the multiplication in Sample
// within an int.
bool ComponentsUsable(const opj_image_t* img, UINT used, UINT width, UINT height, bool decoded) {
    for (UINT i = 0; i < used; ++i) {
        const opj_image_comp_t& c = img->comps[i];
        if (c.dx != 1 || c.dy != 1 || c.prec < 1 || c.prec > 16) return false;
        if (decoded && (!c.data || c.w != width || c.h != height)) return false;
    }
    return true;
}

void StoreRows(const opj_image_t* img, UINT used, CODECIMAGE* image) {
    const bool ycc = img->color_space == OPJ_CLRSPC_SYCC && used >= 3;
    // Two components are taken as grey and alpha, four as colour and alpha, with alpha last.
    const bool alpha = used == 2 || used == 4;
    for (UINT y = 0; y < image->height; ++y) {
        BYTE* row = ImageRow(image, y);
        for (UINT x = 0; x < image->width; ++x) {
            const size_t i = static_cast<size_t>(y) * image->width + x;
            const UINT a = alpha ? Sample(img->comps[used - 1], i) : 255;
            if (used < 3) {
                row[x] = OverWhite(Sample(img->comps[0], i), a);
                continue;
            }
            int r = Sample(img->comps[0], i), g = Sample(img->comps[1], i),
                b = Sample(img->comps[2], i);
            if (ycc) {
                // Sample has already made chroma unsigned, so 128 is neutral. The factors are in
                // thousandths: luma 100 with cr 50 gives red 100 + 70100 / 1000 = 170.
                const int cb = g - 128, cr = b - 128, luma = r;
                r = std::clamp(luma + (cr * 1402) / 1000, 0, 255);
                g = std::clamp(luma - (cb * 344 + cr * 714) / 1000, 0, 255);
                b = std::clamp(luma + (cb * 1772) / 1000, 0, 255);
            }
            row[3 * x] = OverWhite(static_cast<UINT>(b), a);
            row[3 * x + 1] = OverWhite(static_cast<UINT>(g), a);
            row[3 * x + 2] = OverWhite(static_cast<UINT>(r), a);
        }
    }
}

} // namespace

int DecodeJp2(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    OPJ_CODEC_FORMAT format;
    if (!FormatOf(data, size, &format)) return CODEC_E_FORMAT;
    MemStream mem{data, size, 0, nullptr};
    Session s;
    s.stream = MakeStream(&mem, true);
    s.codec = opj_create_decompress(format);
    if (!s.stream || !s.codec) return CODEC_E_MEMORY;
    QuietCodec(s.codec);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    if (!opj_setup_decoder(s.codec, &params) || !opj_read_header(s.stream, s.codec, &s.image) ||
        !s.image || s.image->numcomps == 0)
        return CODEC_E_FORMAT;
    const opj_image_t* img = s.image;
    // The edges are unsigned, so they are compared before the subtraction, which could otherwise
    // wrap to a huge size.
    if (img->x1 <= img->x0 || img->y1 <= img->y0) return CODEC_E_SIZE;
    const UINT width = img->x1 - img->x0;
    const UINT height = img->y1 - img->y0;
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    // Components past the fourth are ignored.
    const UINT used = std::min<UINT>(img->numcomps, 4);
    if (!ComponentsUsable(img, used, width, height, false)) return CODEC_E_FORMAT;
    const UINT bits = used < 3 ? 8 : 24;
    if (bits == 8) SetGreyRamp(image, 8);
    if (const int made = MakeImage(image, width, height, bits, alloc, context); made != CODEC_OK)
        return made;
    // The header check could not see the planes, so their presence and size are confirmed here
    // before StoreRows indexes them.
    if (!opj_decode(s.codec, s.stream, s.image) || !opj_end_decompress(s.codec, s.stream) ||
        !ComponentsUsable(s.image, used, width, height, true))
        return CODEC_E_FORMAT;
    StoreRows(s.image, used, image);
    return CODEC_OK;
}

namespace {

// The colour of pixel (x, y) of a picture of 1, 4, 8 or 24 bits as r, g, b.
void PixelColour(const CODECIMAGE* image, UINT x, UINT y, int* rgb) {
    const BYTE* row = ImageRow(image, y);
    if (image->bitCount == 24) {
        rgb[0] = row[3 * x + 2];
        rgb[1] = row[3 * x + 1];
        rgb[2] = row[3 * x];
        return;
    }
    const UINT i = GetIndex(row, x, image->bitCount);
    // An index without a palette entry counts as black.
    const RGBQUAD q = i < image->colorCount ? image->colors[i] : RGBQUAD{0, 0, 0, 0};
    rgb[0] = q.rgbRed;
    rgb[1] = q.rgbGreen;
    rgb[2] = q.rgbBlue;
}

} // namespace

int EncodeJp2(const CODECIMAGE* image, CODECBUFFER* out) {
    // One component is enough only when the picture is marked grey and its palette really is a
    // ramp; other palettes are written as three colour components.
    const bool grey = image->bitCount <= 8 && image->grey &&
                      CodecIsGreyRamp(image->colors, image->colorCount, image->bitCount);
    const UINT comps = grey ? 1 : 3;
    opj_image_cmptparm_t params[3];
    std::memset(params, 0, sizeof params);
    for (UINT i = 0; i < comps; ++i) {
        params[i].dx = params[i].dy = 1;
        params[i].w = image->width;
        params[i].h = image->height;
        params[i].prec = 8;
    }
    Session s;
    s.image = opj_image_create(comps, params, grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!s.image) return CODEC_E_MEMORY;
    // opj_image_create sizes only the components, so the image's own edges are set here; the
    // origin stays at 0.
    s.image->x1 = image->width;
    s.image->y1 = image->height;
    for (UINT y = 0; y < image->height; ++y)
        for (UINT x = 0; x < image->width; ++x) {
            int rgb[3];
            PixelColour(image, x, y, rgb);
            const size_t i = static_cast<size_t>(y) * image->width + x;
            // For grey only the red value is stored, which on a ramp equals the other two.
            for (UINT c = 0; c < comps; ++c)
                s.image->comps[c].data[i] = rgb[c];
        }

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    // Rate 0 puts no limit on the single layer, and irreversible 0 selects the reversible wavelet;
    // lossless output needs both.
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    cp.irreversible = 0;
    // The colour transform works on three components, so it stays off for grey.
    cp.tcp_mct = comps == 3 ? 1 : 0;
    const UINT side = std::min(image->width, image->height);
    cp.numresolution = 1;
    // Each further resolution halves the picture, so the count depends on the shorter side: 20
    // gives 5, because 32 exceeds it, and 32 or more gives the maximum of 6.
    while (cp.numresolution < 6 && (1u << cp.numresolution) <= side)
        ++cp.numresolution;

    ByteWriter writer;
    MemStream mem{nullptr, 0, 0, &writer};
    s.codec = opj_create_compress(OPJ_CODEC_JP2);
    s.stream = MakeStream(&mem, false);
    if (!s.codec || !s.stream) return CODEC_E_MEMORY;
    QuietCodec(s.codec);
    // The calls depend on this order, and a failure ends the chain. A writer that ran out of
    // memory shows up here as an OpenJPEG failure, so its own state picks the code to return.
    if (!opj_setup_encoder(s.codec, &cp, s.image) ||
        !opj_start_compress(s.codec, s.image, s.stream) || !opj_encode(s.codec, s.stream) ||
        !opj_end_compress(s.codec, s.stream))
        return writer.Failed() ? CODEC_E_MEMORY : CODEC_E_ENCODE;
    return writer.Release(out);
}

} // namespace yplat::codec
