#pragma once
// Video in a browser: the page's 2D canvas. Textures are offscreen canvases made once from the
// game's bitmaps; tints are cached multiplied copies.
#include <string>

#include "platform/Renderer.h"

namespace plat::web {

/// plat::Renderer on an HTML canvas's 2D context. Output pixels are the canvas's backing pixels
/// (CSS size × device-pixel ratio), origin top-left. DrawTexture draws the texture (or its
/// tinted copy, one kept per colour and texture, the least recently used of 8 dropped) with the
/// tint's alpha as the global alpha. DrawGeometry fills flat triangles as one path per call
/// (a colour that differs between vertices is averaged per triangle) and draws textured ones
/// as the picture mapped affinely and clipped to the triangles.
class WebRenderer : public Renderer {
public:
    /// Draws into the canvas element with this id. Ok() is false when there is none.
    explicit WebRenderer(const std::string& canvasId);
    /// Frees every texture.
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    /// True when the canvas and its 2D context exist.
    bool Ok() const { return m_Ok; }

    int OutputWidth() const override { return m_Width; }
    int OutputHeight() const override { return m_Height; }
    /// Copies the bitmap into a new offscreen canvas; 0 for an empty or inconsistent bitmap.
    TextureId CreateTexture(const Bitmap& bitmap) override;
    void DestroyTexture(TextureId id) override;
    /// Starts a frame on `clear` (the canvas is opaque: alpha is ignored). The frame's draws are
    /// recorded and put on the canvas at Present (or ReadPixels) only where they differ from the
    /// frame the canvas shows; an unchanged frame draws nothing.
    void BeginFrame(Color clear) override;
    void DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) override;
    /// As Renderer::DrawGeometry; null `indices` (indexCount 0) takes the vertices three a
    /// triangle. Out-of-range indices or negative counts draw nothing; a freed texture draws
    /// nothing (not a flat shape).
    void DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    /// The canvas shows what was drawn as soon as the frame's script returns; this counts it.
    void Present() override;
    /// The canvas's pixels now (opaque RGBA).
    Bitmap ReadPixels() override;
    long PresentCount() const override { return m_Presents; }

    /// Sets the canvas's backing size in pixels (which clears it); sizes below 1 are refused.
    bool Resize(int width, int height);
    /// Makes a texture of a text line rendered white by the canvas with the page's font at
    /// `pixelSize` pixels (em size); writes its size. 0 for an empty line or a size below 1.
    TextureId CreateTextTexture(const std::string& utf8, int pixelSize, int& width, int& height);

private:
    bool m_Ok = false;
    int m_Width = 0, m_Height = 0;
    long m_Presents = 0;
    TextureId m_NextId = 1;
};

}  // namespace plat::web
