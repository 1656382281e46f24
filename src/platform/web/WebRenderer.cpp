/*
 * Drawing calls cross into JavaScript through small EM_JS functions that work on the page object
 * Module.qm, which holds the canvas and its textures. Texture ids are handed out on the C++ side,
 * counting up from 1, so 0 can stand for no texture. Draws made after BeginFrame are only
 * recorded; a flush, from Present or ReadPixels, puts them on the canvas. The constructor has to
 * find the canvas first: otherwise m_Ok stays false and creating textures, reading pixels and
 * resizing are refused.
 */
#include "platform/web/WebRenderer.h"

#include <emscripten.h>

#include <cstdint>

// clang-format off
EM_JS(int, qm_canvas_init, (const char* id), {
    return Module.qm.initCanvas(UTF8ToString(id)) ? 1 : 0;
});
EM_JS(int, qm_canvas_width, (), { return Module.qm.canvas ? Module.qm.canvas.width : 0; });
EM_JS(int, qm_canvas_height, (), { return Module.qm.canvas ? Module.qm.canvas.height : 0; });
// Assigning a canvas's width or height clears it even when the value is the same, so equal sizes
// are left alone. After a real change the page must forget the frame it believes is showing.
EM_JS(void, qm_canvas_resize, (int w, int h), {
    const c = Module.qm.canvas;
    if (c && (c.width !== w || c.height !== h)) { c.width = w; c.height = h; Module.qm.forgetShown(); }
});
// The slice copies the pixels out of the WebAssembly heap, so the page's array does not depend on
// the bitmap's lifetime.
EM_JS(void, qm_tex_create, (unsigned id, const std::uint8_t* px, int w, int h), {
    Module.qm.addPixels(id, new Uint8ClampedArray(HEAPU8.buffer.slice(px, px + w * h * 4)), w, h);
});
// HEAP32 is indexed in 4-byte steps, hence the shift: a size pointer of 1024 writes the width to
// element 256 and the height to element 257.
EM_JS(void, qm_text_create, (unsigned id, const char* text, int px, int* size), {
    const qm = Module.qm;
    const r = qm.renderText(UTF8ToString(text), px);
    qm.addTexture(id, r.c, r.w, r.h);
    HEAP32[size >> 2] = r.w;
    HEAP32[(size >> 2) + 1] = r.h;
});
EM_JS(void, qm_tex_destroy, (unsigned id), { Module.qm.dropTexture(id); });
EM_JS(void, qm_begin_frame, (float r, float g, float b), { Module.qm.beginFrame(r, g, b); });
EM_JS(void, qm_draw_texture, (unsigned id, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                              float dh, float angle, float r, float g, float b, float a), {
    Module.qm.recordTexture(id, sx, sy, sw, sh, dx, dy, dw, dh, angle, r, g, b, a);
});
EM_JS(void, qm_draw_geometry, (unsigned id, const void* v, int vcount, const int* idx, int icount), {
    Module.qm.recordGeometry(id, v, vcount, idx, icount);
});
EM_JS(void, qm_present, (), {
    const qm = Module.qm;
    qm.flush();
    if (qm.presents++ === 0) qm.firstPresent = performance.now();
});
// Flushing first brings the recorded draws into the result. Without a context the output buffer is
// left untouched.
EM_JS(void, qm_read_pixels, (std::uint8_t* out, int w, int h), {
    const ctx = Module.qm.ctx;
    if (!ctx) return;
    Module.qm.flush();
    HEAPU8.set(ctx.getImageData(0, 0, w, h).data, out);
});
// clang-format on

namespace plat::web {

namespace {
static_assert(sizeof(Vertex) == 8 * sizeof(float), "the canvas side reads a vertex as 8 floats");
}

WebRenderer::WebRenderer(const std::string& canvasId) {
    m_Ok = qm_canvas_init(canvasId.c_str()) != 0;
    if (m_Ok) {
        m_Width = qm_canvas_width();
        m_Height = qm_canvas_height();
    }
}

WebRenderer::~WebRenderer() {
    for (TextureId id = 1; id < m_NextId; ++id) qm_tex_destroy(id);
}

TextureId WebRenderer::CreateTexture(const Bitmap& bitmap) {
    // The byte count must match exactly, since the page reads width * height * 4 bytes from the
    // pointer: a 2 by 3 bitmap needs 24.
    if (!m_Ok || bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
        return 0;
    }
    const TextureId id = m_NextId++;
    qm_tex_create(id, bitmap.pixels.data(), bitmap.width, bitmap.height);
    return id;
}

TextureId WebRenderer::CreateTextTexture(const std::string& utf8, int pixelSize, int& width, int& height) {
    width = height = 0;
    if (!m_Ok || utf8.empty() || pixelSize < 1) return 0;
    const TextureId id = m_NextId++;
    int size[2] = {0, 0};
    qm_text_create(id, utf8.c_str(), pixelSize, size);
    width = size[0];
    height = size[1];
    return id;
}

void WebRenderer::DestroyTexture(TextureId id) {
    if (id != 0) qm_tex_destroy(id);
}

void WebRenderer::BeginFrame(Color clear) { qm_begin_frame(clear.r, clear.g, clear.b); }

void WebRenderer::DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) {
    if (id == 0) return;
    qm_draw_texture(id, src.x, src.y, src.w, src.h, dst.x, dst.y, dst.w, dst.h, angleDegrees, tint.r, tint.g,
                    tint.b, tint.a);
}

void WebRenderer::DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) {
    if (!vertices || vertexCount <= 0 || indexCount < 0) return;
    if (indices == nullptr && indexCount > 0) return;
    // Only whole triangles pass: 4 vertices with 6 indices are accepted, 4 vertices without
    // indices are not.
    if (indices == nullptr ? vertexCount % 3 != 0 : indexCount % 3 != 0) return;
    // One index out of range drops the whole call, not just its triangle.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    qm_draw_geometry(id, vertices, vertexCount, indices, indices ? indexCount : 0);
}

void WebRenderer::Present() {
    qm_present();
    ++m_Presents;
}

Bitmap WebRenderer::ReadPixels() {
    if (!m_Ok || m_Width <= 0 || m_Height <= 0) return Bitmap();
    Bitmap out(m_Width, m_Height);
    qm_read_pixels(out.pixels.data(), m_Width, m_Height);
    return out;
}

bool WebRenderer::Resize(int width, int height) {
    if (!m_Ok || width < 1 || height < 1) return false;
    qm_canvas_resize(width, height);
    // The size is read back from the canvas, so the members follow what it really has and the
    // result tells whether the request took effect.
    m_Width = qm_canvas_width();
    m_Height = qm_canvas_height();
    return m_Width == width && m_Height == height;
}

}  // namespace plat::web
