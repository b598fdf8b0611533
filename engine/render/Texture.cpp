/*
 * Creates textures from ready pixels, from a paint function or from one colour. A painted texture
 * keeps its function until image() is first called.
 */
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromImage(std::string name, Image image) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->image_ = std::move(image);
    return texture;
}

std::shared_ptr<Texture> Texture::Painted(std::string name, std::function<Image()> paint) {
    auto texture = std::make_shared<Texture>();
    texture->name = std::move(name);
    texture->paint_ = std::move(paint);
    return texture;
}

const Image& Texture::image() const {
    // Runs the painter once and then drops it, which also frees whatever it captured; later calls
    // return the stored pixels. Both members are mutable so that this works on a const texture.
    if (paint_) {
        image_ = paint_();
        paint_ = nullptr;
    }
    return image_;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel; the cast makes the product size_t, so large sizes do not overflow int.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = a;
    }
    return FromImage("solid", std::move(image));
}

}  // namespace engine
