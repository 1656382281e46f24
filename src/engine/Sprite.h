#pragma once
// A picture uploaded to the renderer, with its size in world units.
#include <memory>

#include "platform/Renderer.h"

namespace eng {

/// A texture with its pixel size and how many pixels make one world unit. Shared by everything
/// that shows it; the texture is freed with the last reference.
struct Sprite {
    plat::TextureId texture = 0;
    int width = 0, height = 0;      ///< pixels
    float pixelsPerUnit = 100;      ///< pixels per world unit (or per canvas unit for UI)
    plat::Renderer* renderer = nullptr;

    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite() {
        if (renderer && texture) renderer->DestroyTexture(texture);
    }
    /// Uploads `bitmap`; returns a sprite even when the renderer gives no texture (it draws nothing).
    static std::shared_ptr<Sprite> Create(plat::Renderer& renderer, const plat::Bitmap& bitmap, float pixelsPerUnit) {
        auto s = std::make_shared<Sprite>();
        s->texture = renderer.CreateTexture(bitmap);
        s->width = bitmap.width;
        s->height = bitmap.height;
        s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        s->renderer = &renderer;
        return s;
    }
    float WorldWidth() const { return width / pixelsPerUnit; }
    float WorldHeight() const { return height / pixelsPerUnit; }
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace eng
