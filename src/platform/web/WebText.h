#pragma once
// Text in a browser: lines drawn by the canvas with the game's font, cached as textures.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/TextRenderer.h"
#include "platform/web/WebRenderer.h"

namespace plat::web {

/// plat::TextRenderer through the canvas: `pixelSize` is the font's em size in pixels and a line
/// is as tall as the font's ascent plus descent, as with the desktop's font library. The font
/// is Quicksand Bold, loaded by the page from the site (DejaVu Sans, then the browser's sans
/// serif, while it is missing). Rendered lines are cached per (size, string), least recently
/// used first out: an evicted line's texture is freed, so callers ask Render again each frame
/// they draw (a hit costs one lookup). Measurements are cached too.
class WebText : public TextRenderer {
public:
    /// Draws through `renderer` (not owned; must outlive this object), keeping at most
    /// `cacheEntries` lines (at least 1). Each line is a canvas of its own, and a browser's
    /// canvas costs far more than its pixels: 192 holds the busiest screen's lines (the
    /// statistics with the play screen under them) without keeping every score ever shown.
    explicit WebText(WebRenderer& renderer, std::size_t cacheEntries = 192);
    /// Frees the cached textures.
    ~WebText() override;
    WebText(const WebText&) = delete;
    WebText& operator=(const WebText&) = delete;

    TextTexture Render(const std::string& utf8, int pixelSize) override;
    void Measure(const std::string& utf8, int pixelSize, int& width, int& height) override;

    /// True once the page's font has loaded (or failed to, leaving the fallback).
    static bool FontReady();
    /// Lines held in the cache.
    std::size_t CachedLines() const { return m_Lines.size(); }

private:
    struct Line {
        std::string key;
        TextTexture texture;
    };
    WebRenderer& m_Renderer;
    std::size_t m_Capacity;
    std::list<Line> m_Lines;  // most recently used first
    std::unordered_map<std::string, std::list<Line>::iterator> m_Index;
    std::unordered_map<std::string, std::pair<int, int>> m_Measured;
};

}  // namespace plat::web
