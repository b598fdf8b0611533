/*
 * Converts between Image's four-byte pixels and encoded picture data held in memory, using the stb
 * libraries. WritePng and Load add only the file step around EncodePng and Decode. Failure shows
 * as an empty vector, false or nullopt.
 */
#include "engine/core/Image.h"

#include <fstream>
#include <iterator>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

std::vector<uint8_t> ImageCodec::EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    // A 2 by 3 picture must hold 24 bytes, or stb would read past the end. The cast comes first so
    // that the product is computed in size_t, not int.
    if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) return out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            auto* begin = static_cast<uint8_t*>(data);
            // Appends, so output that arrives in several pieces stays in order.
            bytes->insert(bytes->end(), begin, begin + size);
        },
        &out, image.width, image.height, 4, image.pixels.data(), image.width * 4);
    return out;
}

bool ImageCodec::WritePng(const Image& image, const std::filesystem::path& path) {
    auto bytes = EncodePng(image);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::optional<Image> ImageCodec::Decode(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the source holds, so the copy below can count on w * h *
    // 4 bytes.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return image;
}

std::optional<Image> ImageCodec::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

}  // namespace engine
