// JPEG over memory through libjpeg's 6.2 interface: a source that supplies an
// end-of-image marker when the bytes run out and never skips past them, a
// destination that grows, and an error exit that jumps back to the caller.
#include "platform/codec/codec.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

namespace yplat::codec {
namespace {

// Runs libjpeg over memory in both directions and turns its fatal errors into return codes.
// DecodeJpeg and EncodeJpeg own the libjpeg struct, the error manager and the source or
// destination, and destroy the struct once Decompress or Compress returns, whether normally or
// through longjmp. Those two set the jump target before their first library call, because
// ErrorExit jumps to it. The casts back to ErrorManager and Destination work only while base stays
// the first member.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

void ErrorExit(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, message);
    // libjpeg requires that this handler not return. longjmp runs no destructors, so Decompress,
    // Compress and the callbacks must not hold locals that need one across a library call.
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr, int) {}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}

// Called once the bytes run out, as the whole input was supplied at the start. The marker lets a
// cut-off picture finish with the rows it has; returning FALSE would suspend decoding instead.
boolean FillInput(j_decompress_ptr cinfo) {
    cinfo->src->next_input_byte = kEndOfImage;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long n) {
    if (n <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    const size_t skip = static_cast<size_t>(n);
    // With 10 bytes left, a skip of 30 uses up those 10 and drops the other 20; the empty buffer
    // sends the next read to FillInput.
    if (skip >= src->bytes_in_buffer) {
        src->next_input_byte += src->bytes_in_buffer;
        src->bytes_in_buffer = 0;
    } else {
        src->next_input_byte += skip;
        src->bytes_in_buffer -= skip;
    }
}

void TermSource(j_decompress_ptr) {}

struct Destination {
    jpeg_destination_mgr base;
    ByteWriter* out;
};

constexpr size_t kChunk = 64 * 1024;

// Also opens each later chunk, through EmptyOutput. Reserved room counts as output only after
// Commit.
void InitDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    BYTE* room = dest->out->Reserve(kChunk);
    if (!room) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
    dest->base.next_output_byte = room;
    dest->base.free_in_buffer = kChunk;
}

// Keeps the full chunk and asks for the next one.
boolean EmptyOutput(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // libjpeg expects the whole buffer to be taken here, whatever free_in_buffer says.
    dest->out->Commit(kChunk);
    InitDestination(cinfo);
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // Keeps only the used part of the last chunk: with 60000 of 65536 bytes free, 5536 are
    // committed.
    dest->out->Commit(kChunk - dest->base.free_in_buffer);
}

int Decompress(jpeg_decompress_struct* cinfo, ErrorManager* err, jpeg_source_mgr* source,
               const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
               CODECIMAGE* image) {
    if (setjmp(err->jump)) return CODEC_E_FORMAT;
    jpeg_create_decompress(cinfo);
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
    source->init_source = InitSource;
    source->fill_input_buffer = FillInput;
    source->skip_input_data = SkipInput;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    cinfo->src = source;
    // TRUE makes a stream that holds only tables an error.
    jpeg_read_header(cinfo, TRUE);
    if (const int fit = SizeResult(cinfo->image_width, cinfo->image_height); fit != CODEC_OK)
        return fit;
    UINT bits = 24;
    // jpeg_read_header has proposed an output space from the file's own: grey or RGB is accepted,
    // and others such as CMYK are refused.
    if (cinfo->out_color_space == JCS_GRAYSCALE) {
        bits = 8;
        SetGreyRamp(image, 8);
    } else if (cinfo->out_color_space == JCS_RGB) {
        // Gives blue, green, red order, so rows are decoded straight into the 24-bit image.
        cinfo->out_color_space = JCS_EXT_BGR;
    } else {
        return CODEC_E_FORMAT;
    }
    // Sets output_width and output_height, which MakeImage needs before decompression starts.
    jpeg_calc_output_dimensions(cinfo);
    if (const int made =
            MakeImage(image, cinfo->output_width, cinfo->output_height, bits, alloc, context);
        made != CODEC_OK)
        return made;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = ImageRow(image, cinfo->output_scanline);
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return CODEC_OK;
}

int Compress(jpeg_compress_struct* cinfo, ErrorManager* err, Destination* dest,
             const CODECIMAGE* image, int quality) {
    // A failed Reserve in InitDestination also lands here, so the writer's state tells lack of
    // memory from other errors.
    if (setjmp(err->jump)) return dest->out->Failed() ? CODEC_E_MEMORY : CODEC_E_ENCODE;
    jpeg_create_compress(cinfo);
    dest->base.init_destination = InitDestination;
    dest->base.empty_output_buffer = EmptyOutput;
    dest->base.term_destination = TermDestination;
    cinfo->dest = &dest->base;
    cinfo->image_width = image->width;
    cinfo->image_height = image->height;
    if (image->bitCount == 24) {
        cinfo->input_components = 3;
        cinfo->in_color_space = JCS_EXT_BGR;
    } else {
        cinfo->input_components = 1;
        cinfo->in_color_space = JCS_GRAYSCALE;
    }
    // The defaults derive from the input colour space, so that comes first; they also reset the
    // quality, so that comes after.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality < 0 ? 0 : quality > 100 ? 100 : quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = ImageRow(image, cinfo->next_scanline);
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return dest->out->Failed() ? CODEC_E_MEMORY : CODEC_OK;
}

} // namespace

int DecodeJpeg(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
               CODECIMAGE* image) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.emit_message = EmitMessage;
    jpeg_source_mgr source{};
    const int result = Decompress(&cinfo, &err, &source, data, size, alloc, context, image);
    // Also valid after a failure inside jpeg_create_decompress: cinfo starts zeroed, and libjpeg
    // skips a null memory manager.
    jpeg_destroy_decompress(&cinfo);
    return result;
}

int EncodeJpeg(const CODECIMAGE* image, int quality, CODECBUFFER* out) {
    if (image->bitCount != 24 && (image->bitCount != 8 || !image->grey)) return CODEC_E_DEPTH;
    // Checked here so that an oversized picture gives CODEC_E_SIZE; libjpeg's own refusal would
    // come back as CODEC_E_ENCODE.
    if (image->width > JPEG_MAX_DIMENSION || image->height > JPEG_MAX_DIMENSION)
        return CODEC_E_SIZE;
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = ErrorExit;
    err.base.emit_message = EmitMessage;
    ByteWriter writer;
    Destination dest{{}, &writer};
    const int result = Compress(&cinfo, &err, &dest, image, quality);
    jpeg_destroy_compress(&cinfo);
    return result == CODEC_OK ? writer.Release(out) : result;
}

} // namespace yplat::codec
