#pragma once
// The drawing seam: textures from bitmaps, textured quads and triangles, present, read back.
#include <string>

#include "platform/Types.h"

namespace plat {

/// One vertex of DrawGeometry: position in output pixels, colour, texture coordinate 0..1.
struct Vertex {
    float x = 0, y = 0;
    Color color;
    float u = 0, v = 0;
};

/// Draws into the window or the headless surface. All coordinates are output pixels, origin
/// top-left. Implementations: SDL (window and software surface) and a null one that only counts.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Output size in pixels (the drawable, which may exceed the window size on HiDPI).
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    /// Uploads a bitmap as a texture (linear filtering, alpha blending). Returns 0 on failure.
    virtual TextureId CreateTexture(const Bitmap& bitmap) = 0;
    /// As CreateTexture, for a bitmap the caller is done with: a renderer may keep its pixels as
    /// the texture's own instead of copying them (a picture painted on a worker is then taken
    /// over without touching fresh memory). `bitmap` is left empty or as it was.
    virtual TextureId AdoptTexture(Bitmap&& bitmap) { return CreateTexture(bitmap); }
    /// Frees a texture; 0 or an unknown id is ignored.
    virtual void DestroyTexture(TextureId id) = 0;
    /// Starts a frame by clearing to a colour.
    virtual void BeginFrame(Color clear) = 0;
    /// Draws the part `src` (texture pixels; w <= 0 means all) of a texture into `dst`, rotated
    /// by `angleDegrees` clockwise on screen about the centre of dst, tinted and faded by `tint`.
    virtual void DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) = 0;
    /// Draws triangles (every three indices one triangle); texture 0 draws flat colours.
    virtual void DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                              int indexCount) = 0;
    /// Shows the frame (a no-op headless).
    virtual void Present() = 0;
    /// Reads the last drawn frame back as RGBA.
    virtual Bitmap ReadPixels() = 0;
    /// Number of frames presented so far (for tests and the frame benchmark).
    virtual long PresentCount() const = 0;
};

}  // namespace plat
