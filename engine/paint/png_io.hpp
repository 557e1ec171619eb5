#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/paint/image.hpp"

namespace engine {

// PNG files and bytes to and from images (8-bit RGBA, straight alpha). Failures return nothing or
// false and, when error is given, say why in words; a damaged file never crashes.
std::optional<Image> ReadPng(const std::string& path, std::string* error = nullptr);
std::optional<Image> DecodePng(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error = nullptr);

}  // namespace engine
