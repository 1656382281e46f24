#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/WorkCrew.h"

namespace plat::sdl {
namespace {

Uint8 ToByte(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<Uint8>(c * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Tiles of the dirty-region grid, in pixels.
constexpr int kTile = 16;
// Two dirty rectangles are drawn as their joint box when it adds at most this many tiles.
constexpr int kMergeSlackTiles = 12;
// Pictures smaller than this on a side have no opaque middle worth finding.
constexpr int kCoreSide = 64;
// A changed rectangle that a picture's opaque middle crosses over at least this many pixels is
// drawn in pieces, inside and around it.
constexpr long kSplitPixels = 64 * 64;
// A frame with at least this many pixels to draw is shared out among the helper threads, in
// bands of about kBandPixels (and at least kBandMinRows rows): fewer are quicker drawn alone
// than handed out.
constexpr long kSharedPixels = 20000;
constexpr long kBandPixels = 16384;
constexpr int kBandMinRows = 8;
// Above this share of the screen a frame is composed whole (one rectangle).
constexpr double kWholeShare = 0.7;

std::uint64_t Mix(std::uint64_t h, const void* data, std::size_t size) {
    // Eight bytes a step (a draw's hash is taken as it is recorded, hundreds a frame); the bytes
    // left over one by one.
    const auto* p = static_cast<const unsigned char*>(data);
    for (; size >= 8; size -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
    }
    for (; size > 0; --size, ++p) {
        h ^= *p;
        h *= 1099511628211ull;
    }
    return h;
}

int FloorPixel(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); }
int CeilPixel(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); }

bool SameColor(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof(Color)) == 0; }
bool SameRect(const RectF& a, const RectF& b) { return std::memcmp(&a, &b, sizeof(RectF)) == 0; }

// Whether a draw may touch the rectangle (x, y, w, h).
template <typename Draw>
bool Crosses(const Draw& c, int x, int y, int w, int h) {
    return c.x1 > x && c.x0 < x + w && c.y1 > y && c.y0 < y + h;
}

// The whole pixels a straight draw covers where SDL's software renderer would put it: the
// rectangle's numbers cut to whole pixels.
SDL_Rect StraightPixels(const RectF& dst) {
    return SDL_Rect{static_cast<int>(std::clamp(dst.x, -1e9f, 1e9f)), static_cast<int>(std::clamp(dst.y, -1e9f, 1e9f)),
                    static_cast<int>(std::clamp(dst.w, 0.0f, 1e9f)), static_cast<int>(std::clamp(dst.h, 0.0f, 1e9f))};
}

// The part of a picture a draw names, in whole texels; false for a draw of the whole picture
// (no part given).
bool SourcePixels(const RectF& src, SDL_Rect& out) {
    if (!(src.w > 0 && src.h > 0)) return false;
    out = SDL_Rect{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)), static_cast<int>(std::lround(src.w)),
                   static_cast<int>(std::lround(src.h))};
    return true;
}

bool ValidBitmap(const Bitmap& b) {
    return b.width > 0 && b.height > 0 &&
           b.pixels.size() == static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4;
}

}  // namespace

std::unique_ptr<SdlVideo> SdlVideo::Create(const Options& options, std::string* error) {
    std::unique_ptr<SdlVideo> video(new SdlVideo(options));
    std::string message;
    if (!video->Open(message)) {
        if (error) *error = message;
        return nullptr;
    }
    return video;
}

SdlVideo::SdlVideo(const Options& options) : m_Options(options) {}

SdlVideo::~SdlVideo() {
    m_Crew.reset();
    if (m_Kept) SDL_DestroyTexture(m_Kept);
    // The renderer frees the textures made on it.
    m_Textures.clear();
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlVideo::Open(std::string& error) {
    if (m_Options.width < 1 || m_Options.height < 1) {
        error = "video: size must be at least 1x1";
        return false;
    }
    // The "dummy" driver draws nothing and needs no display; it must be chosen before the video
    // subsystem starts, and it beats an SDL_VIDEODRIVER from the environment.
    if (m_Options.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return false;
    }
    m_VideoStarted = true;

    if (m_Options.headless) return MakeSurfaceRenderer(m_Options.width, m_Options.height, error);

    m_Window = SDL_CreateWindow(m_Options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m_Options.width, m_Options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_Window) {
        error = std::string("video: no window: ") + SDL_GetError();
        return false;
    }
    const Uint32 vsync = m_Options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Asked for software, the window's pixels go straight to the display (X11 shared memory),
    // not through an OpenGL texture that SDL would otherwise put under a software renderer.
    if (m_Options.software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // With no GPU device at all an OpenGL could only be drawn by the CPU: not even loaded (its
    // libraries take a tenth of a second to load and relocate).
    const bool cpuOnly = !m_Options.forceGpu && !GpuDevicePresent();
    if (!m_Options.software && !cpuOnly) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (cpuOnly) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (m_Renderer && !m_Options.forceGpu) {
        // An OpenGL drawn by the CPU (llvmpipe, softpipe, swrast) costs what SDL's software
        // renderer costs for every pixel it draws, and more for the upload of every frame: such a
        // window composes what changed, as a software one does.
        m_GlRenderer = GlRendererName();
        if (SoftwareGl(m_GlRenderer)) {
            SDL_DestroyRenderer(m_Renderer);
            m_Renderer = nullptr;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
    }
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!m_Renderer) {
        error = std::string("video: no renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    // SDL's software renderer claims vsync whether asked or not, and its presents do not wait:
    // only a request that a GPU renderer confirms counts.
    if (m_Options.vsync && SDL_GetRendererInfo(m_Renderer, &info) == 0) {
        m_Vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    const bool software = SDL_GetRendererInfo(m_Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Our blitters draw a composed frame straight into the window's pixels; where they cannot
    // (a window surface of another pixel form), SDL's software renderer draws every frame whole.
    m_Composing = m_Options.composeChanges && software && DirectSurface();
    // A GPU keeps the last frame in a texture of its own and draws again only where it changed.
    m_Damage = m_Options.composeChanges && !software && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    m_Format = m_Composing ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    return true;
}

std::string SdlVideo::GlRendererName() {
    // The OpenGL renderer's context is current once it is made.
    SDL_RendererInfo info;
    if (!m_Renderer || SDL_GetRendererInfo(m_Renderer, &info) != 0 || !info.name) return "";
    if (std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool SdlVideo::GpuDevicePresent() {
#if defined(__linux__)
    // Mesa's and the vendors' drivers reach a GPU through these (WSL through /dev/dxg).
    for (const char* device : {"/dev/dri", "/dev/nvidia0", "/dev/nvidiactl", "/dev/dxg"}) {
        if (access(device, F_OK) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

bool SdlVideo::SoftwareGl(const std::string& glRenderer) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(cpu) != std::string::npos) return true;
    }
    return false;
}

bool SdlVideo::MakeSurfaceRenderer(int width, int height, std::string& error) {
    // Composing, the surface and textures are ARGB8888, whose tinted and stretched blits SDL
    // does about twice as fast as RGBA32's; reads are converted to R, G, B, A bytes. Drawing
    // every frame whole keeps RGBA32, like Bitmap, so texture blits need no conversion.
    m_Composing = m_Options.composeChanges;
    m_Format = m_Composing ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, m_Format);
    if (!m_Surface) {
        error = std::string("video: no surface: ") + SDL_GetError();
        return false;
    }
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    if (!m_Renderer) {
        error = std::string("video: no software renderer: ") + SDL_GetError();
        SDL_FreeSurface(m_Surface);
        m_Surface = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    m_Vsync = false;
    m_HaveLast = false;
    return true;
}

std::string SdlVideo::RendererName() const {
    SDL_RendererInfo info;
    if (!m_Renderer || SDL_GetRendererInfo(m_Renderer, &info) != 0) return "";
    return info.name ? info.name : "";
}

int SdlVideo::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    return w;
}

int SdlVideo::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_Renderer, &w, &h);
    return h;
}

void SdlVideo::WindowSize(int& width, int& height) const {
    if (m_Window) {
        SDL_GetWindowSize(m_Window, &width, &height);
    } else {
        width = OutputWidth();
        height = OutputHeight();
    }
}

bool SdlVideo::Resize(int width, int height) {
    if (width < 1 || height < 1) return false;
    if (m_Window) {
        // The window is sized in screen coordinates; keep the HiDPI ratio of output to window.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_Window, &ww, &wh);
        const double sx = ww > 0 ? static_cast<double>(OutputWidth()) / ww : 1.0;
        const double sy = wh > 0 ? static_cast<double>(OutputHeight()) / wh : 1.0;
        SDL_SetWindowSize(m_Window, std::max(1, static_cast<int>(std::lround(width / sx))),
                          std::max(1, static_cast<int>(std::lround(height / sy))));
        return true;
    }
    // A composing screen keeps no copy of its textures' bitmaps: they are read back from the old
    // renderer's textures (a lock hands out their pixels) for the new one. Adopted pictures keep
    // their own pixels, whatever the renderer.
    std::vector<std::pair<TextureId, Bitmap>> readBack;
    for (auto& [id, t] : m_Textures) {
        if (!t.source.pixels.empty() || !t.uploaded) continue;
        Bitmap b(t.width, t.height);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t.uploaded, nullptr, &pixels, &pitch) != 0) continue;
        const int converted = SDL_ConvertPixels(t.width, t.height, m_Format, pixels, pitch, SDL_PIXELFORMAT_RGBA32,
                                                b.pixels.data(), t.width * 4);
        SDL_UnlockTexture(t.uploaded);
        if (converted == 0) readBack.emplace_back(id, std::move(b));
    }
    SDL_Renderer* oldRenderer = m_Renderer;
    SDL_Surface* oldSurface = m_Surface;
    m_Renderer = nullptr;
    m_Surface = nullptr;
    std::string error;
    if (!MakeSurfaceRenderer(width, height, error)) {
        m_Renderer = oldRenderer;
        m_Surface = oldSurface;
        return false;
    }
    SDL_DestroyRenderer(oldRenderer);  // frees the textures uploaded to it
    SDL_FreeSurface(oldSurface);
    ForgetUploads();
    for (const auto& [id, bitmap] : readBack) Upload(id, &bitmap);
    return true;
}

void SdlVideo::ForgetUploads() {
    for (auto& entry : m_Textures) {
        entry.second.uploaded = nullptr;
        entry.second.nearest = false;
    }
}

namespace {

// Every alpha 255.
bool Opaque(const Bitmap& b) {
    for (std::size_t i = 3; i < b.pixels.size(); i += 4)
        if (b.pixels[i] != 255) return false;
    return true;
}

}  // namespace

SDL_Texture* SdlVideo::Upload(TextureId id, const Bitmap* picture) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) return nullptr;
    Texture& t = it->second;
    if (t.uploaded) return t.uploaded;
    if (!t.own.empty()) {
        // SDL must draw an adopted picture: it becomes an SDL texture, its own pixels let go.
        SDL_Texture* tex = SDL_CreateTexture(m_Renderer, m_Format, SDL_TEXTUREACCESS_STREAMING, t.width, t.height);
        void* into = nullptr;
        int intoPitch = 0;
        if (!tex || SDL_LockTexture(tex, nullptr, &into, &intoPitch) != 0) {
            if (tex) SDL_DestroyTexture(tex);
            return nullptr;
        }
        const std::size_t row = static_cast<std::size_t>(t.width) * 4;
        for (int y = 0; y < t.height; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(into) + static_cast<std::ptrdiff_t>(y) * intoPitch,
                        t.own.data() + static_cast<std::size_t>(y) * row, row);
        }
        SDL_UnlockTexture(tex);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        std::vector<std::uint8_t>().swap(t.own);
        t.uploaded = tex;
        return tex;
    }
    const Bitmap& source = picture ? *picture : t.source;
    if (source.pixels.empty()) return nullptr;  // given up after its upload
    // Composing, a texture is a surface the scaled copies are made from (a lock hands out its
    // pixels), so the window keeps no second copy of its bitmap.
    const int access = m_Composing ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* tex = SDL_CreateTexture(m_Renderer, m_Format, access, source.width, source.height);
    if (!tex) return nullptr;
    const int pitch = source.width * 4;
    const void* pixels = source.pixels.data();
    if (access == SDL_TEXTUREACCESS_STREAMING) {
        // Converted straight into the texture's own pixels: no buffer in between.
        void* into = nullptr;
        int intoPitch = 0;
        if (SDL_LockTexture(tex, nullptr, &into, &intoPitch) != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
        int converted = 0;
        if (m_Format == SDL_PIXELFORMAT_ARGB8888) {
            // Our own swap of two bytes a pixel (SDL converts through its general blitter), which
            // also tells whether the picture is opaque.
            bool opaque = true;
            for (int y = 0; y < source.height; ++y) {
                opaque &= RgbaToArgb(source.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                                     reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(into) +
                                                                      static_cast<std::ptrdiff_t>(y) * intoPitch),
                                     static_cast<std::size_t>(source.width));
            }
            t.opaque = opaque;
        } else {
            converted = SDL_ConvertPixels(source.width, source.height, SDL_PIXELFORMAT_RGBA32, pixels, pitch, m_Format,
                                          into, intoPitch);
            t.opaque = Opaque(source);
        }
        SDL_UnlockTexture(tex);
        if (converted != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
    } else {
        std::vector<std::uint8_t> converted;
        if (m_Format != SDL_PIXELFORMAT_RGBA32) {
            converted.resize(source.pixels.size());
            if (SDL_ConvertPixels(source.width, source.height, SDL_PIXELFORMAT_RGBA32, pixels, pitch, m_Format,
                                  converted.data(), pitch) != 0) {
                SDL_DestroyTexture(tex);
                return nullptr;
            }
            pixels = converted.data();
        }
        if (SDL_UpdateTexture(tex, nullptr, pixels, pitch) != 0) {
            SDL_DestroyTexture(tex);
            return nullptr;
        }
        t.opaque = Opaque(source);
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t.uploaded = tex;
    return tex;
}

TextureId SdlVideo::CreateTexture(const Bitmap& bitmap) {
    if (!ValidBitmap(bitmap)) return 0;
    const TextureId id = m_NextId++;
    Texture& t = m_Textures[id];
    t.width = bitmap.width;
    t.height = bitmap.height;
    // A composing screen keeps no copy of the bitmap: a window never makes a new renderer, and a
    // headless one reads its textures back for the new one at a resize. Accelerated screens do
    // keep one (a new renderer uploads every texture again).
    const bool keep = !m_Composing;
    if (keep) t.source = bitmap;
    if (!Upload(id, keep ? nullptr : &bitmap)) {
        m_Textures.erase(id);
        return 0;
    }
    return id;
}

TextureId SdlVideo::AdoptTexture(Bitmap&& bitmap) {
    if (!m_Composing || m_Format != SDL_PIXELFORMAT_ARGB8888 || !DirectSurface()) return CreateTexture(bitmap);
    if (!ValidBitmap(bitmap)) return 0;
    const TextureId id = m_NextId++;
    Texture& t = m_Textures[id];
    t.width = bitmap.width;
    t.height = bitmap.height;
    t.opaque = RgbaToArgbInPlace(bitmap.pixels.data(), bitmap.pixels.size() / 4);
    t.own = std::move(bitmap.pixels);
    bitmap = Bitmap();
    return id;
}

void SdlVideo::DestroyTexture(TextureId id) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) return;
    if (it->second.uploaded) SDL_DestroyTexture(it->second.uploaded);
    m_Textures.erase(it);
}

void SdlVideo::BeginFrame(Color clear) {
    m_Presented = false;
    m_Clear = clear;
    m_Commands.clear();
    m_RecordedVertices.clear();
    m_RecordedIndices.clear();
    m_Composed = false;
    if (m_Composing || m_Damage) return;  // drawn at Present, where it changed
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_Renderer);
}

void SdlVideo::DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) {
    if (m_Window || m_Composing) {
        Command cmd;
        cmd.texture = id;
        cmd.src = src;
        cmd.dst = dst;
        cmd.angle = angleDegrees;
        cmd.tint = tint;
        if (m_Composing || m_Damage) Finish(cmd);
        m_Commands.push_back(cmd);
    }
    if (m_Composing || m_Damage) {
        m_Composed = false;
        return;
    }
    ApplyDrawTexture(id, src, dst, angleDegrees, tint);
}

void SdlVideo::ApplyDrawTexture(TextureId id, const RectF& src, const RectF& dst, float angle, const Color& tint) {
    auto found = m_Textures.find(id);
    if (found == m_Textures.end()) return;
    Texture& t = found->second;
    SDL_Texture* tex = Upload(id);
    if (!tex) return;
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_Rect srcRect;
    const SDL_Rect* srcPtr = SourcePixels(src, srcRect) ? &srcRect : nullptr;
    // Sampled as the composed screens sample: a straight sprite takes the nearest texel over
    // the whole pixels its rectangle is cut to, a turned one is filtered. A texture's filter is
    // read when SDL draws what it queued, so the queue is drawn before the filter changes.
    const bool nearest = angle == 0.0f;
    if (t.nearest != nearest) {
        SDL_RenderFlush(m_Renderer);
        SDL_SetTextureScaleMode(tex, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        t.nearest = nearest;
    }
    if (nearest) {
        const SDL_Rect at = StraightPixels(dst);
        SDL_RenderCopy(m_Renderer, tex, srcPtr, &at);
    } else {
        const SDL_FRect dstRect{dst.x, dst.y, dst.w, dst.h};
        SDL_RenderCopyExF(m_Renderer, tex, srcPtr, &dstRect, angle, nullptr, SDL_FLIP_NONE);
    }
}

SDL_Surface* SdlVideo::DirectSurface() const {
    SDL_Surface* target = m_Window ? SDL_GetWindowSurface(m_Window) : m_Surface;
    if (!target || SDL_MUSTLOCK(target) || target->format->BytesPerPixel != 4 ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888)) {
        return nullptr;
    }
    return target;
}

bool SdlVideo::PartOf(Texture& t, const SDL_Rect* src, PixelPart& part) {
    const int tw = t.width, th = t.height;
    if (!t.own.empty()) {
        part = PixelPart{reinterpret_cast<const AliasedPixel*>(t.own.data()), tw, 0, 0, tw, th};
    } else {
        if (!t.lockedPixels) {
            // Locked once for the whole compose (a lock hands out the software renderer's own
            // pixels), let go when it ends.
            Uint32 format = 0;
            void* pixels = nullptr;
            int pitch = 0;
            if (!t.uploaded || SDL_QueryTexture(t.uploaded, &format, nullptr, nullptr, nullptr) != 0 ||
                format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockTexture(t.uploaded, nullptr, &pixels, &pitch) != 0) {
                return false;
            }
            t.lockedPixels = static_cast<const AliasedPixel*>(pixels);
            t.lockedPitch = pitch / 4;
            m_Locked.push_back(&t);
        }
        part = PixelPart{t.lockedPixels, t.lockedPitch, 0, 0, tw, th};
    }
    if (src) {
        // The part SDL would draw: the source rectangle cut to the texture.
        const int x0 = std::max(src->x, 0), y0 = std::max(src->y, 0);
        const int x1 = std::min(src->x + src->w, tw), y1 = std::min(src->y + src->h, th);
        part.x = x0;
        part.y = y0;
        part.w = std::max(0, x1 - x0);
        part.h = std::max(0, y1 - y0);
    }
    return true;
}

void SdlVideo::Prepare() {
    // SDL's software renderer turns a sprite through a temporary copy made for every draw, and
    // stretches through a scaled copy and its general per-pixel blender: a composed frame's
    // sprites are drawn by our own blitters straight into the screen's pixels instead. What
    // they need is found here once a frame, not once for every rectangle a draw crosses.
    m_Prepared.resize(m_Commands.size());  // each one's fields are set below as its kind needs
    m_PreparedNow = true;
    // The draws SDL must make get their SDL textures first: an adopted picture's own pixels go
    // then, and must not go while our blitters draw from them.
    auto sdlDraws = [](const Command& c) {
        const RectF& d = c.dst;
        if (c.geometry) return true;
        if (c.angle == 0.0f) return !(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.w) && std::isfinite(d.h));
        return !(d.w > 0 && d.h > 0);
    };
    for (const Command& c : m_Commands)
        if (sdlDraws(c) && c.texture != 0) Upload(c.texture);
    for (std::size_t i = 0; i < m_Commands.size(); ++i) {
        const Command& c = m_Commands[i];
        Prepared& p = m_Prepared[i];
        p.kind = Prepared::Kind::Sdl;
        if (sdlDraws(c)) continue;
        auto found = m_Textures.find(c.texture);
        if (found == m_Textures.end() || (found->second.own.empty() && !Upload(c.texture))) {
            p.kind = Prepared::Kind::Nothing;
            continue;
        }
        Texture& t = found->second;
        const SDL_Color tint = ToSdl(c.tint);
        SDL_Rect srcRect;
        const SDL_Rect* src = SourcePixels(c.src, srcRect) ? &srcRect : nullptr;
        const std::uint8_t bytes[4] = {tint.r, tint.g, tint.b, tint.a};
        if (c.angle == 0.0f) {
            if (!PartOf(t, src, p.straight.part)) continue;
            const SDL_Rect at = StraightPixels(c.dst);
            p.straight.x = at.x;
            p.straight.y = at.y;
            p.straight.w = at.w;
            p.straight.h = at.h;
            std::copy(bytes, bytes + 4, p.straight.tint);
            // An opaque sprite drawn untinted and unfaded covers what is below: copied, not
            // blended (the same pixels, without the per-pixel blend).
            p.straight.cover = t.opaque && tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
            p.kind = Prepared::Kind::Straight;
        } else {
            if (!PartOf(t, src, p.turned.part)) continue;
            p.turned.dst = c.dst;
            p.turned.angleDegrees = c.angle;
            std::copy(bytes, bytes + 4, p.turned.tint);
            p.kind = Prepared::Kind::Turned;
        }
    }
}

WorkCrew* SdlVideo::Crew() {
    if (!m_Crew) {
        int helpers = m_Options.composeHelpers;
        if (helpers < 0) {
            const unsigned cores = std::thread::hardware_concurrency();
            helpers = cores > 1 ? static_cast<int>(std::min(3u, cores - 1)) : 0;
        }
        m_Crew = std::make_unique<WorkCrew>(helpers);
    }
    return m_Crew->Helpers() > 0 ? m_Crew.get() : nullptr;
}

void SdlVideo::Unlock() {
    for (Texture* t : m_Locked) {
        SDL_UnlockTexture(t->uploaded);
        t->lockedPixels = nullptr;
    }
    m_Locked.clear();
}

void SdlVideo::DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
    if (!vertices || vertexCount <= 0 || indexCount < 0) return;
    if (indices == nullptr && indexCount > 0) return;
    if (indices == nullptr ? vertexCount % 3 != 0 : indexCount % 3 != 0) return;
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    if (m_Window || m_Composing) {
        Command cmd;
        cmd.geometry = true;
        cmd.texture = id;
        cmd.firstVertex = static_cast<int>(m_RecordedVertices.size());
        cmd.vertexCount = vertexCount;
        cmd.firstIndex = static_cast<int>(m_RecordedIndices.size());
        cmd.indexCount = indexCount;
        m_RecordedVertices.insert(m_RecordedVertices.end(), vertices, vertices + vertexCount);
        if (indices) m_RecordedIndices.insert(m_RecordedIndices.end(), indices, indices + indexCount);
        if (m_Composing || m_Damage) Finish(cmd);
        m_Commands.push_back(cmd);
    }
    if (m_Composing || m_Damage) {
        m_Composed = false;
        return;
    }
    ApplyGeometry(id, vertices, vertexCount, indices, indexCount);
}

void SdlVideo::ApplyGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) {
    SDL_Texture* tex = nullptr;
    if (id != 0) {
        tex = Upload(id);
        if (!tex) return;  // a freed texture draws nothing, not a flat shape
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    m_SdlVertices.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        m_SdlVertices[static_cast<std::size_t>(i)] = SDL_Vertex{SDL_FPoint{v.x, v.y}, ToSdl(v.color), SDL_FPoint{v.u, v.v}};
    }
    SDL_RenderGeometry(m_Renderer, tex, m_SdlVertices.data(), vertexCount, indices, indexCount);
}

void SdlVideo::Present() {
    if (m_Composing) {
        if (!m_Composed) Compose();
        if (m_Window && !m_SendAll && !m_DirtyAll) {
            // Only the changed rectangles go to the window.
            SDL_RenderFlush(m_Renderer);
            if (!m_Dirty.empty()) SDL_UpdateWindowSurfaceRects(m_Window, m_Dirty.data(), static_cast<int>(m_Dirty.size()));
        } else {
            SDL_RenderPresent(m_Renderer);
        }
        m_SendAll = false;
        ++m_PresentCount;
        m_Presented = true;
        return;
    }
    if (m_Damage && !m_Composed) DrawDamage();
    if (m_Damage) {
        // The back buffer holds anything after a present: the kept frame is sent whole.
        SDL_SetTextureBlendMode(m_Kept, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(m_Renderer, m_Kept, nullptr, nullptr);
    }
    SDL_RenderPresent(m_Renderer);
    ++m_PresentCount;
    m_Presented = true;
}

void SdlVideo::InvalidateScreen(bool redraw) {
    m_SendAll = true;
    if (redraw) m_HaveLast = false;
}

void SdlVideo::Finish(Command& cmd) {
    std::uint64_t h = 14695981039346656037ull;
    if (cmd.geometry) {
        h = Mix(h, &cmd.geometry, sizeof(cmd.geometry));
        h = Mix(h, &cmd.texture, sizeof(cmd.texture));
        const Vertex* v = m_RecordedVertices.data() + cmd.firstVertex;
        h = Mix(h, v, sizeof(Vertex) * static_cast<std::size_t>(cmd.vertexCount));
        h = Mix(h, &cmd.indexCount, sizeof(cmd.indexCount));
        if (cmd.indexCount > 0) {
            h = Mix(h, m_RecordedIndices.data() + cmd.firstIndex, sizeof(int) * static_cast<std::size_t>(cmd.indexCount));
        }
        float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
        for (int i = 1; i < cmd.vertexCount; ++i) {
            x0 = std::min(x0, v[i].x);
            y0 = std::min(y0, v[i].y);
            x1 = std::max(x1, v[i].x);
            y1 = std::max(y1, v[i].y);
        }
        cmd.x0 = FloorPixel(x0) - 1;
        cmd.y0 = FloorPixel(y0) - 1;
        cmd.x1 = CeilPixel(x1) + 2;
        cmd.y1 = CeilPixel(y1) + 2;
    } else {
        // A sprite's fields side by side, hashed in one go.
        struct Fields {
            TextureId texture;
            float angle;
            RectF src, dst;
            Color tint;
        };
        static_assert(sizeof(Fields) == 56, "no padding between a sprite's hashed fields");
        const Fields fields{cmd.texture, cmd.angle, cmd.src, cmd.dst, cmd.tint};
        h = Mix(h, &fields, sizeof fields);
        const RectF& d = cmd.dst;
        float x0 = std::min(d.x, d.x + d.w), x1 = std::max(d.x, d.x + d.w);
        float y0 = std::min(d.y, d.y + d.h), y1 = std::max(d.y, d.y + d.h);
        if (cmd.angle != 0.0f) {
            // The turned rectangle's box about its centre.
            const float a = cmd.angle * 3.14159265f / 180.0f;
            const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
            const float hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
            const float cx = x0 + hw, cy = y0 + hh;
            const float ex = hw * c + hh * s + 2, ey = hw * s + hh * c + 2;
            x0 = cx - ex;
            x1 = cx + ex;
            y0 = cy - ey;
            y1 = cy + ey;
        }
        cmd.x0 = FloorPixel(x0) - 1;
        cmd.y0 = FloorPixel(y0) - 1;
        cmd.x1 = CeilPixel(x1) + 2;
        cmd.y1 = CeilPixel(y1) + 2;
    }
    cmd.hash = h;
}

bool SdlVideo::SameCommand(const Command& a, const std::vector<Vertex>& av, const std::vector<int>& ai, const Command& b,
                           const std::vector<Vertex>& bv, const std::vector<int>& bi) const {
    if (a.hash != b.hash || a.geometry != b.geometry || a.texture != b.texture) return false;
    if (!a.geometry) {
        return SameRect(a.src, b.src) && SameRect(a.dst, b.dst) && std::memcmp(&a.angle, &b.angle, sizeof(float)) == 0 &&
               SameColor(a.tint, b.tint);
    }
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    if (std::memcmp(av.data() + a.firstVertex, bv.data() + b.firstVertex, sizeof(Vertex) * static_cast<std::size_t>(a.vertexCount)) != 0) {
        return false;
    }
    return a.indexCount == 0 ||
           std::memcmp(ai.data() + a.firstIndex, bi.data() + b.firstIndex, sizeof(int) * static_cast<std::size_t>(a.indexCount)) == 0;
}

void SdlVideo::DrawCommand(const Command& cmd, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    if (!cmd.geometry) {
        ApplyDrawTexture(cmd.texture, cmd.src, cmd.dst, cmd.angle, cmd.tint);
        return;
    }
    const int* idx = cmd.indexCount > 0 ? indices.data() + cmd.firstIndex : nullptr;
    ApplyGeometry(cmd.texture, vertices.data() + cmd.firstVertex, cmd.vertexCount, idx, cmd.indexCount);
}

SDL_Rect SdlVideo::OpaqueCore(Texture& t) {
    auto known = [&t] { return SDL_Rect{t.core[0], t.core[1], t.core[2], t.core[3]}; };
    if (t.coreKnown) return known();
    t.coreKnown = true;
    auto keep = [&t](int x, int y, int w, int h) {
        t.core[0] = x;
        t.core[1] = y;
        t.core[2] = w;
        t.core[3] = h;
    };
    if (t.opaque) {
        keep(0, 0, t.width, t.height);
        return known();
    }
    if (t.width < kCoreSide || t.height < kCoreSide) return known();
    // Read as our blitters read it (a texture SDL holds stays locked until the compose ends).
    PixelPart part;
    if (!PartOf(t, nullptr, part)) return known();
    const AliasedPixel* px = part.pixels;
    const int pitch = part.pitch;
    auto opaqueAt = [&](int x, int y) { return (px[static_cast<std::ptrdiff_t>(y) * pitch + x] >> 24) == 0xFF; };
    const int w = t.width, h = t.height, cx = w / 2, cy = h / 2;
    if (opaqueAt(cx, cy)) {
        // The opaque run through the middle column, and each of its rows' run through it.
        int top = cy, bottom = cy + 1;
        while (top > 0 && opaqueAt(cx, top - 1)) --top;
        while (bottom < h && opaqueAt(cx, bottom)) ++bottom;
        std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
        for (int y = top; y < bottom; ++y) {
            int l = cx, r = cx + 1;
            while (l > 0 && opaqueAt(l - 1, y)) --l;
            while (r < w && opaqueAt(r, y)) ++r;
            left[static_cast<std::size_t>(y)] = l;
            right[static_cast<std::size_t>(y)] = r;
        }
        // Rows added one at a time from the middle out, on the side that keeps the wider span.
        int y0 = cy, y1 = cy + 1, l = left[static_cast<std::size_t>(cy)], r = right[static_cast<std::size_t>(cy)];
        long best = static_cast<long>(r - l);
        keep(l, y0, r - l, 1);
        while (y0 > top || y1 < bottom) {
            const int upL = y0 > top ? std::max(l, left[static_cast<std::size_t>(y0 - 1)]) : 0;
            const int upR = y0 > top ? std::min(r, right[static_cast<std::size_t>(y0 - 1)]) : 0;
            const int downL = y1 < bottom ? std::max(l, left[static_cast<std::size_t>(y1)]) : 0;
            const int downR = y1 < bottom ? std::min(r, right[static_cast<std::size_t>(y1)]) : 0;
            if (y0 > top && (y1 >= bottom || upR - upL >= downR - downL)) {
                --y0;
                l = upL;
                r = upR;
            } else {
                ++y1;
                l = downL;
                r = downR;
            }
            if (r <= l) break;
            const long area = static_cast<long>(r - l) * (y1 - y0);
            if (area > best) {
                best = area;
                keep(l, y0, r - l, y1 - y0);
            }
        }
    }
    return known();
}

SDL_Rect SdlVideo::CoreOnScreen(const Command& c) {
    const SDL_Rect none{0, 0, 0, 0};
    if (c.geometry || c.angle != 0.0f) return none;
    const RectF& d = c.dst;
    if (!(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.w) && std::isfinite(d.h))) return none;
    const SDL_Color tint = ToSdl(c.tint);
    if (tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255) return none;
    auto found = m_Textures.find(c.texture);
    if (found == m_Textures.end() || (found->second.own.empty() && !Upload(c.texture))) return none;
    Texture& tex = found->second;
    long sx = 0, sy = 0, sw = tex.width, sh = tex.height;
    if (c.src.w > 0 && c.src.h > 0) {
        // A part reaching past the picture is cut (and may draw nothing): only whole parts count.
        sx = std::lround(c.src.x), sy = std::lround(c.src.y), sw = std::lround(c.src.w), sh = std::lround(c.src.h);
        if (sx < 0 || sy < 0 || sw < 1 || sh < 1 || sx + sw > tex.width || sy + sh > tex.height) return none;
    }
    const SDL_Rect core = OpaqueCore(tex);
    // The core's texels within the part drawn, counted from the part's corner.
    const long c0x = std::max<long>(core.x, sx) - sx, c1x = std::min<long>(core.x + core.w, sx + sw) - sx;
    const long c0y = std::max<long>(core.y, sy) - sy, c1y = std::min<long>(core.y + core.h, sy + sh) - sy;
    const SDL_Rect at = StraightPixels(d);
    if (c0x >= c1x || c0y >= c1y || at.w <= 0 || at.h <= 0) return none;
    // The pixels whose nearest texel is in the core, sampled as BlitStraight samples: column i
    // takes texel (i·k + k/2) >> 16.
    const long kx = (sw << 16) / at.w, ky = (sh << 16) / at.h;
    if (kx <= 0 || ky <= 0) return none;
    auto first = [](long texel, long k) {
        const long n = (texel << 16) - k / 2;
        return n <= 0 ? 0 : (n + k - 1) / k;
    };
    const long x0 = first(c0x, kx), x1 = std::min<long>(first(c1x, kx), at.w);
    const long y0 = first(c0y, ky), y1 = std::min<long>(first(c1y, ky), at.h);
    if (x0 >= x1 || y0 >= y1) return none;
    return SDL_Rect{static_cast<int>(at.x + x0), static_cast<int>(at.y + y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

std::size_t SdlVideo::TopCover(const SDL_Rect& r, SDL_Rect* inside) {
    for (std::size_t i = m_Commands.size(); i-- > 0;) {
        const Command& c = m_Commands[i];
        if (!Crosses(c, r.x, r.y, r.w, r.h)) continue;
        const SDL_Rect core = CoreOnScreen(c);
        SDL_Rect in;
        if (core.w <= 0 || !SDL_IntersectRect(&core, &r, &in)) continue;
        const bool all = in.x == r.x && in.y == r.y && in.w == r.w && in.h == r.h;
        if (all || (inside && static_cast<long>(in.w) * in.h >= kSplitPixels)) {
            if (inside) *inside = in;
            return i;
        }
    }
    return m_Commands.size();
}

void SdlVideo::DrawPrepared(std::size_t i, bool start, int x0, int y0, int x1, int y1) const {
    const Prepared& d = m_Prepared[i];
    if (d.kind == Prepared::Kind::Turned) {
        BlitTurned(d.turned, m_View, x0, y0, x1, y1);
    } else if (d.kind == Prepared::Kind::Straight) {
        // The picture a rectangle starts from is opaque all over it: its texels are copied (what
        // a blend of opaque texels gives), not blended over what the last frame left there.
        if (start && !d.straight.cover) {
            StraightDraw copy = d.straight;
            copy.cover = true;
            BlitStraight(copy, m_View, x0, y0, x1, y1);
        } else {
            BlitStraight(d.straight, m_View, x0, y0, x1, y1);
        }
    }
}

long SdlVideo::ComposeDirect(const Piece& p) const {
    // Only our own code runs here, reading what Prepare made: helper threads run it for their
    // rectangles while others draw theirs.
    const int x0 = p.x, y0 = p.y, x1 = p.x + p.w, y1 = p.y + p.h;
    const bool covered = p.from < m_Commands.size();
    if (!covered) {
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = m_View.pixels + static_cast<std::ptrdiff_t>(y) * m_View.pitch;
            std::fill(row + x0, row + x1, m_ClearPixel);
        }
    }
    long draws = 0;
    for (std::size_t i = covered ? p.from : 0; i < m_Commands.size(); ++i) {
        const Command& c = m_Commands[i];
        if (!Crosses(c, p.x, p.y, p.w, p.h)) continue;
        DrawPrepared(i, covered && i == p.from, x0, y0, x1, y1);
        ++draws;
    }
    return draws;
}

void SdlVideo::ComposeRect(const Piece& p, long& draws) {
    if (!p.sdl) {
        draws += ComposeDirect(p);
        return;
    }
    // Some draw here needs SDL: it draws in the rectangle as its clip, ours between its own.
    const SDL_Rect r{p.x, p.y, p.w, p.h};
    SDL_RenderSetClipRect(m_Renderer, &r);
    const bool covered = p.from < m_Commands.size();
    if (!covered) {
        const SDL_Color clear = ToSdl(m_Clear);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(m_Renderer, &r);
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    bool queued = !covered;  // SDL holds draws not yet on the screen's pixels
    for (std::size_t i = covered ? p.from : 0; i < m_Commands.size(); ++i) {
        const Command& c = m_Commands[i];
        if (!Crosses(c, r.x, r.y, r.w, r.h)) continue;
        ++draws;
        const bool start = covered && i == p.from;
        if (m_PreparedNow && m_Prepared[i].kind != Prepared::Kind::Sdl) {
            if (queued) SDL_RenderFlush(m_Renderer);  // what SDL has queued lies below
            queued = false;
            DrawPrepared(i, start, p.x, p.y, p.x + p.w, p.y + p.h);
            continue;
        }
        DrawCommand(c, m_RecordedVertices, m_RecordedIndices);
        queued = true;
    }
}

void SdlVideo::FindDamage(int width, int height) {
    m_Dirty.clear();
    m_DirtyAll = !m_HaveLast || width != m_LastWidth || height != m_LastHeight || !SameColor(m_Clear, m_LastClear);
    if (!m_DirtyAll) {
        // Which draws of this frame and the last differ: a common prefix and suffix, then the
        // longest run of equal draws in the same order between them (each draw's k-th equal in
        // the other frame is its partner). Every other draw's box, old or new, is dirty: outside
        // those boxes both frames draw the same draws in the same order.
        const std::vector<Command>& a = m_LastCommands;
        const std::vector<Command>& b = m_Commands;
        const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
        int pre = 0;
        while (pre < na && pre < nb && SameCommand(a[pre], m_LastVertices, m_LastIndices, b[pre], m_RecordedVertices, m_RecordedIndices)) ++pre;
        int suf = 0;
        while (suf < na - pre && suf < nb - pre &&
               SameCommand(a[na - 1 - suf], m_LastVertices, m_LastIndices, b[nb - 1 - suf], m_RecordedVertices, m_RecordedIndices)) {
            ++suf;
        }
        const int a0 = pre, a1 = na - suf, b0 = pre, b1 = nb - suf;
        m_KeepLast.assign(static_cast<std::size_t>(std::max(0, a1 - a0)), 0);
        m_Keep.assign(static_cast<std::size_t>(std::max(0, b1 - b0)), 0);
        if (a1 > a0 && b1 > b0) {
            // The last frame's draws sorted by (hash, order); each run of one hash is used up
            // from its start.
            m_ByHash.clear();
            for (int i = a0; i < a1; ++i) m_ByHash.emplace_back(a[i].hash, i);
            std::sort(m_ByHash.begin(), m_ByHash.end());
            m_Next.assign(m_ByHash.size(), 0);
            m_Match.assign(static_cast<std::size_t>(b1 - b0), -1);
            for (int j = b0; j < b1; ++j) {
                const auto first = std::lower_bound(m_ByHash.begin(), m_ByHash.end(), std::make_pair(b[j].hash, INT_MIN));
                if (first == m_ByHash.end() || first->first != b[j].hash) continue;
                const std::size_t group = static_cast<std::size_t>(first - m_ByHash.begin());
                const std::size_t k = group + static_cast<std::size_t>(m_Next[group]);
                if (k >= m_ByHash.size() || m_ByHash[k].first != b[j].hash) continue;
                const int i = m_ByHash[k].second;
                if (!SameCommand(a[i], m_LastVertices, m_LastIndices, b[j], m_RecordedVertices, m_RecordedIndices)) continue;
                ++m_Next[group];
                m_Match[static_cast<std::size_t>(j - b0)] = i;
            }
            // Longest increasing run of partners (patience sorting).
            m_Tails.clear();
            m_TailIndex.clear();
            m_Prev.assign(m_Match.size(), -1);
            for (int j = 0; j < static_cast<int>(m_Match.size()); ++j) {
                const int v = m_Match[static_cast<std::size_t>(j)];
                if (v < 0) continue;
                const auto pos = std::lower_bound(m_Tails.begin(), m_Tails.end(), v) - m_Tails.begin();
                if (pos > 0) m_Prev[static_cast<std::size_t>(j)] = m_TailIndex[static_cast<std::size_t>(pos - 1)];
                if (pos == static_cast<long>(m_Tails.size())) {
                    m_Tails.push_back(v);
                    m_TailIndex.push_back(j);
                } else {
                    m_Tails[static_cast<std::size_t>(pos)] = v;
                    m_TailIndex[static_cast<std::size_t>(pos)] = j;
                }
            }
            for (int j = m_TailIndex.empty() ? -1 : m_TailIndex.back(); j >= 0; j = m_Prev[static_cast<std::size_t>(j)]) {
                m_Keep[static_cast<std::size_t>(j)] = 1;
                m_KeepLast[static_cast<std::size_t>(m_Match[static_cast<std::size_t>(j)] - a0)] = 1;
            }
        }
        // Mark the tiles under every changed draw.
        const int tw = (width + kTile - 1) / kTile, th = (height + kTile - 1) / kTile;
        m_Tiles.assign(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), 0);
        bool any = false;
        auto mark = [&](const Command& c) {
            const int x0 = std::max(c.x0, 0), y0 = std::max(c.y0, 0);
            const int x1 = std::min(c.x1, width), y1 = std::min(c.y1, height);
            if (x0 >= x1 || y0 >= y1) return;
            any = true;
            for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
                for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) m_Tiles[static_cast<std::size_t>(ty * tw + tx)] = 1;
        };
        for (int i = a0; i < a1; ++i)
            if (!m_KeepLast[static_cast<std::size_t>(i - a0)]) mark(a[i]);
        for (int j = b0; j < b1; ++j)
            if (!m_Keep[static_cast<std::size_t>(j - b0)]) mark(b[j]);
        if (any) {
            // Runs of dirty tiles in each row; a run with the same span as one ending on the row
            // above extends it downwards.
            struct Open {
                int x0, x1, y0, y1;
            };
            std::vector<Open> open, done;
            long area = 0;
            for (int ty = 0; ty < th; ++ty) {
                int tx = 0;
                while (tx < tw) {
                    if (!m_Tiles[static_cast<std::size_t>(ty * tw + tx)]) {
                        ++tx;
                        continue;
                    }
                    int end = tx;
                    while (end < tw && m_Tiles[static_cast<std::size_t>(ty * tw + end)]) ++end;
                    bool extended = false;
                    for (Open& o : open) {
                        if (o.x0 == tx && o.x1 == end && o.y1 == ty) {
                            o.y1 = ty + 1;
                            extended = true;
                            break;
                        }
                    }
                    if (!extended) open.push_back(Open{tx, end, ty, ty + 1});
                    tx = end;
                }
                for (std::size_t k = 0; k < open.size();) {
                    if (open[k].y1 <= ty) {
                        done.push_back(open[k]);
                        open[k] = open.back();
                        open.pop_back();
                    } else {
                        ++k;
                    }
                }
            }
            done.insert(done.end(), open.begin(), open.end());
            // Rectangles whose joint box adds little area become one: every rectangle draws
            // again each draw that crosses it, and scattered pieces cross many. A joint box
            // that would overlap a third rectangle is not made: the helpers draw rectangles side
            // by side, and two drawing one pixel at once would blend over each other's clear.
            auto tiles = [](const Open& o) { return (o.x1 - o.x0) * (o.y1 - o.y0); };
            auto overlap = [](const Open& a, const Open& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t i = 0; i < done.size() && !merged; ++i) {
                    for (std::size_t k = i + 1; k < done.size(); ++k) {
                        const Open u{std::min(done[i].x0, done[k].x0), std::max(done[i].x1, done[k].x1),
                                     std::min(done[i].y0, done[k].y0), std::max(done[i].y1, done[k].y1)};
                        if (tiles(u) > tiles(done[i]) + tiles(done[k]) + kMergeSlackTiles) continue;
                        bool third = false;
                        for (std::size_t j = 0; j < done.size() && !third; ++j) third = j != i && j != k && overlap(u, done[j]);
                        if (third) continue;
                        done[i] = u;
                        done[k] = done.back();
                        done.pop_back();
                        merged = true;
                        break;
                    }
                }
            }
            for (const Open& o : done) {
                SDL_Rect r{o.x0 * kTile, o.y0 * kTile, 0, 0};
                r.w = std::min(o.x1 * kTile, width) - r.x;
                r.h = std::min(o.y1 * kTile, height) - r.y;
                area += static_cast<long>(r.w) * r.h;
                m_Dirty.push_back(r);
            }
            if (static_cast<double>(area) > kWholeShare * width * height) {
                m_Dirty.clear();
                m_DirtyAll = true;
            }
        }
    }
    if (m_DirtyAll) m_Dirty.assign(1, SDL_Rect{0, 0, width, height});
}

void SdlVideo::Remember(int width, int height) {
    // Copied into storage kept from frame to frame: no allocation once the sizes have settled.
    m_LastCommands = m_Commands;
    m_LastVertices = m_RecordedVertices;
    m_LastIndices = m_RecordedIndices;
    m_LastClear = m_Clear;
    m_LastWidth = width;
    m_LastHeight = height;
    m_HaveLast = true;
    m_Composed = true;
}

void SdlVideo::Compose() {
    const int width = OutputWidth(), height = OutputHeight();
    FindDamage(width, height);
    long pixels = 0, draws = 0;
    SDL_Surface* direct = DirectSurface();
    const std::size_t none = m_Commands.size();
    m_Pieces.clear();
    m_PreparedNow = false;
    if (direct && !m_Dirty.empty()) {  // a still frame draws nothing
        SDL_RenderFlush(m_Renderer);  // what SDL has queued lies below our blitters' pixels
        m_View = PixelView{static_cast<std::uint32_t*>(direct->pixels), direct->w, direct->h, direct->pitch / 4};
        const SDL_Color clear = ToSdl(m_Clear);
        m_ClearPixel = SDL_MapRGBA(direct->format, clear.r, clear.g, clear.b, clear.a);
        Prepare();
    }
    auto piece = [&](const SDL_Rect& r, std::size_t from) {
        Piece p{r.x, r.y, r.w, r.h, from, !direct};
        for (std::size_t i = from < none ? from : 0; i < none && !p.sdl; ++i) {
            const Command& c = m_Commands[i];
            if (!Crosses(c, r.x, r.y, r.w, r.h)) continue;
            p.sdl = m_Prepared[i].kind == Prepared::Kind::Sdl;
        }
        m_Pieces.push_back(p);
    };
    for (const SDL_Rect& r : m_Dirty) {
        pixels += static_cast<long>(r.w) * r.h;
        if (!direct) {
            piece(r, none);
            continue;
        }
        // Nothing under the opaque middle of a picture shows there (the screen's background,
        // the board's well): a rectangle inside one is drawn from that picture up, not cleared
        // first; one that a big opaque middle crosses is drawn in pieces, inside and around it.
        SDL_Rect inner = r;
        const std::size_t top = TopCover(r, &inner);
        if (top == none || (inner.x == r.x && inner.y == r.y && inner.w == r.w && inner.h == r.h)) {
            piece(r, top);
            continue;
        }
        piece(inner, top);
        const SDL_Rect around[4] = {
            {r.x, r.y, r.w, inner.y - r.y},
            {r.x, inner.y + inner.h, r.w, r.y + r.h - inner.y - inner.h},
            {r.x, inner.y, inner.x - r.x, inner.h},
            {inner.x + inner.w, inner.y, r.x + r.w - inner.x - inner.w, inner.h},
        };
        for (const SDL_Rect& part : around) {
            if (part.w > 0 && part.h > 0) piece(part, TopCover(part));
        }
    }
    if (direct && pixels >= kSharedPixels && Crew()) {
        // A big frame (a burst, the first screen) is drawn in bands of its rectangles on the
        // helpers and this thread side by side: the bands do not overlap, and a pixel comes
        // out the same whatever clip it is drawn in. The draws are counted by rectangle.
        m_Bands.clear();
        for (const Piece& p : m_Pieces) {
            if (p.sdl) continue;
            const int rows = std::max(kBandMinRows, static_cast<int>(kBandPixels / std::max(1, p.w)));
            for (int y = p.y; y < p.y + p.h; y += rows) {
                m_Bands.push_back(Piece{p.x, y, p.w, std::min(rows, p.y + p.h - y), p.from, false});
            }
            for (std::size_t i = p.from < none ? p.from : 0; i < none; ++i) {
                const Command& c = m_Commands[i];
                if (Crosses(c, p.x, p.y, p.w, p.h)) ++draws;
            }
        }
        m_Crew->Run(m_Bands.size(), [this](std::size_t i) { ComposeDirect(m_Bands[i]); });
        for (const Piece& p : m_Pieces)
            if (p.sdl) ComposeRect(p, draws);
    } else {
        for (const Piece& p : m_Pieces) ComposeRect(p, draws);
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    Unlock();
    m_LastComposedPixels = pixels;
    m_LastComposedDraws = draws;
    Remember(width, height);
}

void SdlVideo::DrawDamage() {
    const int width = OutputWidth(), height = OutputHeight();
    if (!m_Kept || m_KeptWidth != width || m_KeptHeight != height) {
        if (m_Kept) SDL_DestroyTexture(m_Kept);
        m_Kept = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        m_KeptWidth = width;
        m_KeptHeight = height;
        m_HaveLast = false;
    }
    if (!m_Kept || SDL_SetRenderTarget(m_Renderer, m_Kept) != 0) {
        // No frame can be kept: every frame is drawn whole, straight to the screen.
        m_Damage = false;
        Replay();
        m_Composed = true;
        return;
    }
    FindDamage(width, height);
    long pixels = 0;
    const SDL_Color clear = ToSdl(m_Clear);
    for (const SDL_Rect& r : m_Dirty) {
        pixels += static_cast<long>(r.w) * r.h;
        SDL_RenderSetClipRect(m_Renderer, &r);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_Renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(m_Renderer, &r);
        SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
        for (const Command& c : m_Commands) {
            if (Crosses(c, r.x, r.y, r.w, r.h)) DrawCommand(c, m_RecordedVertices, m_RecordedIndices);
        }
    }
    SDL_RenderSetClipRect(m_Renderer, nullptr);
    SDL_SetRenderTarget(m_Renderer, nullptr);
    m_LastComposedPixels = pixels;
    Remember(width, height);
}

void SdlVideo::Replay() {
    const SDL_Color c = ToSdl(m_Clear);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_Renderer);
    for (const Command& cmd : m_Commands) {
        if (!cmd.geometry) {
            ApplyDrawTexture(cmd.texture, cmd.src, cmd.dst, cmd.angle, cmd.tint);
            continue;
        }
        const Vertex* v = m_RecordedVertices.data() + cmd.firstVertex;
        const int* idx = cmd.indexCount > 0 ? m_RecordedIndices.data() + cmd.firstIndex : nullptr;
        ApplyGeometry(cmd.texture, v, cmd.vertexCount, idx, cmd.indexCount);
    }
}

Bitmap SdlVideo::ReadPixels() {
    if (m_Damage && !m_Composed) DrawDamage();
    if (m_Damage) {
        // The kept frame is this frame's drawing, before and after its present alike.
        Bitmap out(OutputWidth(), OutputHeight());
        if (out.width <= 0 || out.height <= 0 || SDL_SetRenderTarget(m_Renderer, m_Kept) != 0) return Bitmap();
        const int read = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4);
        SDL_SetRenderTarget(m_Renderer, nullptr);
        return read == 0 ? out : Bitmap();
    }
    if (m_Composing) {
        // After a present the frame is composed whole again, in case anything drew straight
        // onto the renderer since.
        if (m_Presented) m_HaveLast = false;
        if (m_Presented || !m_Composed) Compose();
    } else if (m_Window && m_Presented) {
        Replay();
    }
    Bitmap out(OutputWidth(), OutputHeight());
    if (out.width <= 0 || out.height <= 0) return Bitmap();
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0) {
        return Bitmap();
    }
    return out;
}

}  // namespace plat::sdl
