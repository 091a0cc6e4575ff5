// PNG payloads: read with libpng's simplified reader, written for the data builder.
#include "platform/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/errors.h"

namespace platform {
namespace {

// libpng reports the encoder's errors through a callback that must not return; we note the
// text and jump back to the setjmp of the encoder, which turns it into an EError.
struct TPngErrorState {
    char Message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<TPngErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->Message, message ? message : "unknown error", sizeof(state->Message) - 1);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushMemory(png_structp) {}

// Everything the encoder changes while libpng may jump out of it lives here, in the caller's
// frame: locals of the function holding the setjmp that change after it are indeterminate
// once the jump has happened, and destroying them then is undefined.
struct TEncodeJob {
    png_uint_32 Width = 0;
    png_uint_32 Height = 0;
    int ColourType = PNG_COLOR_TYPE_RGB;
    png_bytepp Rows = nullptr;
    std::vector<uint8_t> Out;
    TPngErrorState Error;
};

// Only plain locals set before the setjmp and never changed after it. False on a libpng error.
bool RunEncode(TEncodeJob& job) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &job.Error, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job.Out, WriteToMemory, FlushMemory);
    // Fixed settings and no time or text chunks, so the same pixels always give the same bytes.
    // zlib's default level: the strongest packs our art only a tenth smaller, at twice the time
    // that makes up most of building the data.
    png_set_compression_level(png, 6);
    png_set_compression_strategy(png, 0);
    // Unfiltered rows: our flat-coloured art packs smaller so, and decodes without the
    // per-byte filter pass that is most of a start-up's decoding.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, job.Width, job.Height, 8, job.ColourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, job.Rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// One encoder for both layouts; channels is 3 (RGB) or 4 (RGBA).
std::vector<uint8_t> Encode(int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) *
                             static_cast<size_t>(channels)) {
        throw EError("cannot encode PNG: pixel buffer does not match the picture size");
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels.data()) +
            static_cast<size_t>(y) * static_cast<size_t>(width) * static_cast<size_t>(channels);
    }
    TEncodeJob job;
    job.Width = static_cast<png_uint_32>(width);
    job.Height = static_cast<png_uint_32>(height);
    job.ColourType = channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    job.Rows = rows.data();
    if (!RunEncode(job)) {
        throw EError(std::string("cannot encode PNG: ") +
                     (job.Error.Message[0] ? job.Error.Message : "out of memory"));
    }
    return std::move(job.Out);
}

} // namespace

// libpng's simplified reader: no setjmp of ours, and the size is known before any pixel
// memory is taken, so a header claiming a huge picture is refused up front.
TRgbImage DecodePng(const std::vector<uint8_t>& png) {
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
        throw EError("not a PNG");
    }
    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&reader, png.data(), png.size())) {
        const std::string message = reader.message;
        png_image_free(&reader);
        throw EError("bad PNG: " + message);
    }
    if (reader.width == 0 || reader.height == 0 || reader.width > MaxPictureSide ||
        reader.height > MaxPictureSide) {
        const std::string size =
            std::to_string(reader.width) + " x " + std::to_string(reader.height);
        png_image_free(&reader);
        throw EError("bad PNG: " + size + " is larger than any picture the game can draw");
    }
    // Read as RGBA and drop the alpha: asked for RGB, libpng would blend translucent pixels
    // into a background instead of keeping their colour.
    reader.format = PNG_FORMAT_RGBA;
    // Sixteen-bit samples are scaled down as they stand, not taken as linear light.
    reader.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(reader));
    if (!png_image_finish_read(&reader, nullptr, rgba.data(), 0, nullptr)) {
        const std::string message = reader.message;
        png_image_free(&reader);
        throw EError("bad PNG: " + message);
    }
    png_image_free(&reader);
    TRgbImage image;
    image.Width = static_cast<int>(reader.width);
    image.Height = static_cast<int>(reader.height);
    const size_t pixels = static_cast<size_t>(reader.width) * reader.height;
    image.Pixels.resize(pixels * 3);
    for (size_t i = 0; i < pixels; ++i) std::memcpy(&image.Pixels[i * 3], &rgba[i * 4], 3);
    return image;
}

std::vector<uint8_t> EncodePng(const TRgbImage& image) {
    return Encode(image.Width, image.Height, 3, image.Pixels);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    return Encode(width, height, 4, rgba);
}

} // namespace platform
