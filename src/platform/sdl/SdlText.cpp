/*
 * Turns strings into white text textures and keeps them in a least recently used cache. The
 * constructor settles on one font file, which Font opens once per size for both Measure and
 * Render. A list holds the rendered lines in order of use, and an index maps each key to its list
 * node; the two and the texel count must change together. Without a usable font, measuring gives
 * 0x0 and rendering gives an empty result.
 */
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace plat::sdl {
namespace {

// Sizes beyond this are refused: a line that tall is a bug, not a design.
constexpr int kMaxPixelSize = 1024;

// The size comes first and ends at the newline, so keys cannot collide: size 1 with "23" gives
// "1\n23", size 12 with "3" gives "12\n3".
std::string Key(const std::string& utf8, int pixelSize) { return std::to_string(pixelSize) + '\n' + utf8; }

}  // namespace

std::vector<std::string> SdlText::DefaultFontPaths() {
    return {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
}

SdlText::SdlText(Renderer& renderer, std::vector<std::string> fontPaths, std::size_t cacheEntries, std::size_t cachePixels)
    : m_Renderer(renderer), m_Capacity(cacheEntries < 1 ? 1 : cacheEntries), m_PixelBudget(cachePixels) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "text: font library failed to start (%s), drawing no text\n", TTF_GetError());
        return;
    }
    m_TtfStarted = true;
    for (const std::string& path : fontPaths) {
        // Opening is the only reliable check that the file is a usable font.
        if (TTF_Font* probe = TTF_OpenFont(path.c_str(), 16)) {
            TTF_CloseFont(probe);
            m_FontPath = path;
            break;
        }
    }
    if (m_FontPath.empty()) {
        std::string tried;
        for (const std::string& path : fontPaths) tried += (tried.empty() ? "" : ", ") + path;
        std::fprintf(stderr, "text: no font found (tried %s), drawing no text\n", tried.c_str());
    }
}

SdlText::~SdlText() {
    for (const Line& line : m_Lines) m_Renderer.DestroyTexture(line.texture.texture);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& font : m_Fonts) TTF_CloseFont(font.second);
    if (m_TtfStarted) TTF_Quit();
}

TTF_Font* SdlText::Font(int pixelSize) {
    if (m_FontPath.empty() || pixelSize < 1 || pixelSize > kMaxPixelSize) return nullptr;
    auto it = m_Fonts.find(pixelSize);
    if (it != m_Fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(m_FontPath.c_str(), pixelSize);
    // A failed open is not remembered, so the next call for this size tries again.
    if (!font) return nullptr;
    m_Fonts[pixelSize] = font;
    return font;
}

void SdlText::Measure(const std::string& utf8, int pixelSize, int& width, int& height) {
    width = 0;
    height = 0;
    if (utf8.empty()) return;
    TTF_Font* font = Font(pixelSize);
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) {
        width = 0;
        height = 0;
    }
}

TextTexture SdlText::Render(const std::string& utf8, int pixelSize) {
    if (utf8.empty()) return {};
    const std::string key = Key(utf8, pixelSize);
    auto found = m_Index.find(key);
    if (found != m_Index.end()) {
        // Splicing moves the node to the front without invalidating iterators, so the index entry
        // stays correct.
        m_Lines.splice(m_Lines.begin(), m_Lines, found->second);
        return found->second->texture;
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return {};
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.At(0, y), static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    // Read the size now: the bitmap is moved away on the next line.
    const int width = bitmap.width, height = bitmap.height;
    TextTexture result{m_Renderer.AdoptTexture(std::move(bitmap)), width, height};
    // Returning before the eviction loop means a failed texture costs no cached line and is itself
    // not cached.
    if (result.texture == 0) return {};
    // Big lines (a score in large type, changing every move) would otherwise fill memory long
    // before the count of lines does.
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Evicts from the back until both limits hold. With the default budget of 262144 texels,
    // 200000 cached and a new line of 100000, lines go until at most 162144 remain. An empty cache
    // ends the loop, so an oversized line still gets in.
    while (!m_Lines.empty() && (m_Lines.size() >= m_Capacity || m_CachedPixels + texels > m_PixelBudget)) {
        const TextTexture& old = m_Lines.back().texture;
        m_CachedPixels -= static_cast<std::size_t>(old.width) * static_cast<std::size_t>(old.height);
        m_Renderer.DestroyTexture(old.texture);
        // The key and the size live in the list node, so both are used before pop_back destroys
        // it.
        m_Index.erase(m_Lines.back().key);
        m_Lines.pop_back();
    }
    m_CachedPixels += texels;
    m_Lines.push_front(Line{key, result});
    m_Index[key] = m_Lines.begin();
    return result;
}

}  // namespace plat::sdl
