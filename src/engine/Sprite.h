#pragma once
// A picture uploaded to the renderer, with its size in world units.
#include <functional>
#include <memory>

#include "platform/Renderer.h"

namespace eng {

/// A texture with its pixel size and how many pixels make one world unit. Shared by everything
/// that shows it; the texture is freed with the last reference. A sprite made by CreateLazy
/// knows its size at once and draws and uploads its picture at the first Texture() call.
struct Sprite {
    mutable plat::TextureId texture = 0;  ///< read it through Texture(), which draws a lazy sprite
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
    /// A sprite of `width` × `height` pixels whose picture `draw` makes at the first Texture()
    /// call (then uploaded and the function dropped); `draw` must give a bitmap of that size.
    static std::shared_ptr<Sprite> CreateLazy(plat::Renderer& renderer, int width, int height, float pixelsPerUnit,
                                              std::function<plat::Bitmap()> draw) {
        auto s = std::make_shared<Sprite>();
        s->width = width;
        s->height = height;
        s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        s->renderer = &renderer;
        s->m_Draw = std::move(draw);
        return s;
    }
    /// The texture to draw with (0 when the renderer gave none); a lazy sprite is drawn and
    /// uploaded here the first time.
    plat::TextureId Texture() const {
        if (m_Draw) {
            auto draw = std::move(m_Draw);
            m_Draw = nullptr;
            texture = renderer->AdoptTexture(draw());
        }
        return texture;
    }
    /// True while a lazy sprite's picture is not drawn yet.
    bool Pending() const { return static_cast<bool>(m_Draw); }
    float WorldWidth() const { return width / pixelsPerUnit; }
    float WorldHeight() const { return height / pixelsPerUnit; }

private:
    mutable std::function<plat::Bitmap()> m_Draw;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace eng
