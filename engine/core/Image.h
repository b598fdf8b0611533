#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    bool empty() const { return width == 0 || height == 0; }
};

// PNG encoding and decoding of common image formats (PNG, JPEG, BMP, TGA).
class ImageCodec {
public:
    static std::vector<uint8_t> EncodePng(const Image& image);
    static bool WritePng(const Image& image, const std::filesystem::path& path);
    // Returns nothing for data that is not a readable picture.
    static std::optional<Image> Decode(const std::vector<uint8_t>& bytes);
    static std::optional<Image> Load(const std::filesystem::path& path);
};

}  // namespace engine
