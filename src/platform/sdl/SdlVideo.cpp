#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace plat::sdl {
namespace {

Uint8 ToByte(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<Uint8>(c * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) { return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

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
    if (!m_Options.software) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | vsync);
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
    return true;
}

bool SdlVideo::MakeSurfaceRenderer(int width, int height, std::string& error) {
    // RGBA32 is R, G, B, A in memory on any byte order, like Bitmap, so reads are plain copies
    // and texture blits need no format conversion.
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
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
    return true;
}

void SdlVideo::ForgetUploads() {
    for (auto& entry : m_Textures) entry.second.uploaded = nullptr;
}

SDL_Texture* SdlVideo::Upload(TextureId id) {
    auto it = m_Textures.find(id);
    if (it == m_Textures.end()) return nullptr;
    Texture& t = it->second;
    if (t.uploaded) return t.uploaded;
    SDL_Texture* tex = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         t.source.width, t.source.height);
    if (!tex) return nullptr;
    if (SDL_UpdateTexture(tex, nullptr, t.source.pixels.data(), t.source.width * 4) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    t.uploaded = tex;
    return tex;
}

TextureId SdlVideo::CreateTexture(const Bitmap& bitmap) {
    if (!ValidBitmap(bitmap)) return 0;
    const TextureId id = m_NextId++;
    m_Textures[id].source = bitmap;
    if (!Upload(id)) {
        m_Textures.erase(id);
        return 0;
    }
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
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(m_Renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_Renderer);
}

void SdlVideo::DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) {
    if (m_Window) {
        Command cmd;
        cmd.texture = id;
        cmd.src = src;
        cmd.dst = dst;
        cmd.angle = angleDegrees;
        cmd.tint = tint;
        m_Commands.push_back(cmd);
    }
    ApplyDrawTexture(id, src, dst, angleDegrees, tint);
}

void SdlVideo::ApplyDrawTexture(TextureId id, const RectF& src, const RectF& dst, float angle, const Color& tint) {
    SDL_Texture* tex = Upload(id);
    if (!tex) return;
    const SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_Rect srcRect;
    const SDL_Rect* srcPtr = nullptr;
    if (src.w > 0 && src.h > 0) {
        srcRect = SDL_Rect{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                           static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
        srcPtr = &srcRect;
    }
    const SDL_FRect dstRect{dst.x, dst.y, dst.w, dst.h};
    if (angle == 0.0f) {
        SDL_RenderCopyF(m_Renderer, tex, srcPtr, &dstRect);
    } else {
        SDL_RenderCopyExF(m_Renderer, tex, srcPtr, &dstRect, angle, nullptr, SDL_FLIP_NONE);
    }
}

void SdlVideo::DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                            int indexCount) {
    if (!vertices || vertexCount <= 0 || indexCount < 0) return;
    if (indices == nullptr && indexCount > 0) return;
    if (indices == nullptr ? vertexCount % 3 != 0 : indexCount % 3 != 0) return;
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount) return;
    }
    if (m_Window) {
        Command cmd;
        cmd.geometry = true;
        cmd.texture = id;
        cmd.firstVertex = static_cast<int>(m_RecordedVertices.size());
        cmd.vertexCount = vertexCount;
        cmd.firstIndex = static_cast<int>(m_RecordedIndices.size());
        cmd.indexCount = indexCount;
        m_RecordedVertices.insert(m_RecordedVertices.end(), vertices, vertices + vertexCount);
        if (indices) m_RecordedIndices.insert(m_RecordedIndices.end(), indices, indices + indexCount);
        m_Commands.push_back(cmd);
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
    SDL_RenderPresent(m_Renderer);
    ++m_PresentCount;
    m_Presented = true;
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
    if (m_Window && m_Presented) Replay();
    Bitmap out(OutputWidth(), OutputHeight());
    if (out.width <= 0 || out.height <= 0) return Bitmap();
    if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0) {
        return Bitmap();
    }
    return out;
}

}  // namespace plat::sdl
