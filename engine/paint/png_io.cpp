/*
 * Moves pictures between RGBA pixel buffers and PNG data by filling a png_image control record and
 * passing it to libpng. Both readers open their source and hand the record to one shared step that
 * checks the size and decodes; both writers check the pixel buffer before libpng gets its pointer.
 * Where libpng's own message is reported, it is copied out before the record is freed.
 */
#include "engine/paint/png_io.hpp"

#include <png.h>

#include <cstring>

namespace engine {

// libpng's simplified interface: it reports failures through the control record, not by jumping.
namespace {

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

bool ValidImage(const Image& image, std::string* error) {
    // libpng gets a bare pointer and works out the length itself, so the buffer must match
    // exactly. The cast makes the product size_t: 30000 x 30000 x 4 is 3.6 billion, too much for a
    // 32-bit int.
    if (image.empty() || image.rgba.size() != size_t(image.width) * image.height * 4) {
        SetError(error, "image is empty or its pixel buffer does not match its size");
        return false;
    }
    return true;
}

std::optional<Image> FinishRead(png_image& png, std::string* error, const std::string& source) {
    png.format = PNG_FORMAT_RGBA;
    // Tested between reading the header and allocating, so a header alone cannot demand a huge
    // buffer. The largest size let through takes 16384 x 16384 x 4 bytes, 1 GiB.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        png_image_free(&png);
        SetError(error, source + ": unsupported picture size");
        return std::nullopt;
    }
    Image out(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        SetError(error, source + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return out;
}

// libpng wants the record zeroed with its version set. Its null internal pointer also makes
// png_image_free do nothing, so failure paths may free a record that was never opened.
png_image Blank() {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    return png;
}

png_image Describe(const Image& image) {
    png_image png = Blank();
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png;
}

}  // namespace

std::optional<Image> ReadPng(const std::string& path, std::string* error) {
    png_image png = Blank();
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        SetError(error, path + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return FinishRead(png, error, path);
}

std::optional<Image> DecodePng(const std::vector<std::uint8_t>& bytes, std::string* error) {
    png_image png = Blank();
    if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        SetError(error, std::string("PNG data: ") + (bytes.empty() ? "no bytes" : png.message));
        png_image_free(&png);
        return std::nullopt;
    }
    return FinishRead(png, error, "PNG data");
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    if (!ValidImage(image, error)) return false;
    png_image png = Describe(image);
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error) {
    if (!ValidImage(image, error)) return std::nullopt;
    png_image png = Describe(image);
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("PNG encoding: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("PNG encoding: ") + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    // The second call sets size to the bytes really written, so any surplus is cut off.
    out.resize(size);
    return out;
}

}  // namespace engine
