#include "platform/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/errors.h"

namespace platform {
namespace {

// libpng reports errors through a callback that must not return; we note the text and
// jump back to the setjmp of the caller, which turns it into an EError.
struct TPngErrorState {
    char Message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<TPngErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->Message, message ? message : "unknown error", sizeof(state->Message) - 1);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct TReadSource {
    const std::vector<uint8_t>* Bytes;
    size_t Pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<TReadSource*>(png_get_io_ptr(png));
    if (length > src->Bytes->size() - src->Pos) {
        png_error(png, "PNG data is truncated");
    }
    std::memcpy(out, src->Bytes->data() + src->Pos, length);
    src->Pos += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushMemory(png_structp) {}

// One encoder for both layouts; colourType is PNG_COLOR_TYPE_RGB or _RGBA.
std::vector<uint8_t> Encode(int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) *
                             static_cast<size_t>(channels)) {
        throw EError("cannot encode PNG: pixel buffer does not match the picture size");
    }
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels.data()) +
            static_cast<size_t>(y) * static_cast<size_t>(width) * static_cast<size_t>(channels);
    }
    TPngErrorState error;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) throw EError("cannot encode PNG: out of memory");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw EError("cannot encode PNG: out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw EError(std::string("cannot encode PNG: ") + error.Message);
    }
    png_set_write_fn(png, &out, WriteToMemory, FlushMemory);
    // Fixed settings and no time or text chunks, so the same pixels always give the same bytes.
    png_set_compression_level(png, 9);
    png_set_compression_strategy(png, 0);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

TRgbImage DecodePng(const std::vector<uint8_t>& png) {
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) {
        throw EError("not a PNG");
    }
    TRgbImage image;
    std::vector<png_bytep> rows;
    TReadSource source{&png, 0};
    TPngErrorState error;
    png_structp reader =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!reader) throw EError("cannot decode PNG: out of memory");
    png_infop info = png_create_info_struct(reader);
    if (!info) {
        png_destroy_read_struct(&reader, nullptr, nullptr);
        throw EError("cannot decode PNG: out of memory");
    }
    if (setjmp(png_jmpbuf(reader))) {
        png_destroy_read_struct(&reader, &info, nullptr);
        throw EError(std::string("bad PNG: ") + error.Message);
    }
    png_set_read_fn(reader, &source, ReadFromMemory);
    png_read_info(reader, info);
    png_uint_32 width = png_get_image_width(reader, info);
    png_uint_32 height = png_get_image_height(reader, info);
    int colourType = png_get_color_type(reader, info);
    int bitDepth = png_get_bit_depth(reader, info);
    // Whatever the stored layout, hand back 8-bit RGB.
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(reader);
    if (bitDepth == 16) png_set_strip_16(reader);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(reader);
    if (colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(reader);
    if (png_get_valid(reader, info, PNG_INFO_tRNS)) {
        // Transparency chunks would become an alpha channel; we drop alpha anyway.
        png_set_tRNS_to_alpha(reader);
        png_set_strip_alpha(reader);
    }
    png_set_interlace_handling(reader);
    png_read_update_info(reader, info);
    if (png_get_rowbytes(reader, info) != static_cast<size_t>(width) * 3) {
        png_error(reader, "unexpected row layout");
    }
    image.Width = static_cast<int>(width);
    image.Height = static_cast<int>(height);
    image.Pixels.resize(static_cast<size_t>(width) * height * 3);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image.Pixels.data() + static_cast<size_t>(y) * width * 3;
    png_read_image(reader, rows.data());
    png_read_end(reader, nullptr);
    png_destroy_read_struct(&reader, &info, nullptr);
    return image;
}

std::vector<uint8_t> EncodePng(const TRgbImage& image) {
    return Encode(image.Width, image.Height, 3, image.Pixels);
}

std::vector<uint8_t> EncodePngRgba(int width, int height, const std::vector<uint8_t>& rgba) {
    return Encode(width, height, 4, rgba);
}

} // namespace platform
