#pragma once
// Text over SDL2_ttf: the game's bold rounded font, rendered white and cached as textures.
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/TextRenderer.h"

typedef struct _TTF_Font TTF_Font;

namespace plat::sdl {

/// plat::TextRenderer with SDL2_ttf. `pixelSize` is the font's em size in pixels, so a line is
/// a little taller (the font's ascent plus descent). Rendered lines are cached per (size,
/// string), least recently used first out: an evicted line's texture is freed, and a caller
/// that kept its id draws nothing with it, so callers ask Render again each frame they draw
/// (a cache hit costs one lookup). Open fonts are cached per size.
class SdlText : public TextRenderer {
public:
    /// Quicksand Bold, then DejaVu Sans Bold, at their Debian paths.
    static std::vector<std::string> DefaultFontPaths();

    /// Draws through `renderer` (not owned; must outlive this object) with the first font of
    /// `fontPaths` that opens, keeping at most `cacheEntries` rendered lines (at least 1) of at
    /// most `cachePixels` texels together (the newest line is kept even when it alone is larger).
    /// The default 256 Ki texels (1 MiB) is about ten times the text a busy frame of play shows.
    /// With no usable font it logs one line to stderr and renders nothing. Needs a live SdlContext.
    explicit SdlText(Renderer& renderer, std::vector<std::string> fontPaths = DefaultFontPaths(),
                     std::size_t cacheEntries = 512, std::size_t cachePixels = std::size_t{1} << 18);
    /// Frees the cached textures and the fonts.
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    TextTexture Render(const std::string& utf8, int pixelSize) override;
    void Measure(const std::string& utf8, int pixelSize, int& width, int& height) override;

    /// True when a font was found.
    bool HasFont() const { return !m_FontPath.empty(); }
    /// The font file in use, empty when none.
    const std::string& FontPath() const { return m_FontPath; }
    /// Number of rendered lines held in the cache.
    std::size_t CachedLines() const { return m_Lines.size(); }
    /// Texels of the rendered lines held in the cache.
    std::size_t CachedPixels() const { return m_CachedPixels; }

private:
    TTF_Font* Font(int pixelSize);

    struct Line {
        std::string key;
        TextTexture texture;
    };

    Renderer& m_Renderer;
    std::string m_FontPath;
    bool m_TtfStarted = false;
    std::size_t m_Capacity;
    std::size_t m_PixelBudget;
    std::size_t m_CachedPixels = 0;
    std::map<int, TTF_Font*> m_Fonts;
    std::list<Line> m_Lines;  // most recently used first
    std::unordered_map<std::string, std::list<Line>::iterator> m_Index;
};

}  // namespace plat::sdl
