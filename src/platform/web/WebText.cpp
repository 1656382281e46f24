/*
 * Turns lines of text into textures and sizes and remembers both, so repeated lines avoid the
 * canvas. Render keeps its lines in a list ordered by use, with a map from key to list position.
 * Measure looks in that map first, then in its own table of sizes, and asks the page last.
 */
#include "platform/web/WebText.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(void, qm_text_measure, (const char* text, int px, int* size), {
    const m = Module.qm.measure(UTF8ToString(text), px);
    HEAP32[size >> 2] = m.w;
    HEAP32[(size >> 2) + 1] = m.h;
});
EM_JS(int, qm_font_ready, (), { return Module.qm.fontReady ? 1 : 0; });
// clang-format on

namespace plat::web {

namespace {
// The newline ends the number, so digits in the text cannot run into it: size 12 with "3" and size
// 1 with "23" get different keys.
std::string Key(const std::string& utf8, int pixelSize) { return std::to_string(pixelSize) + '\n' + utf8; }
constexpr std::size_t kMeasuredLimit = 2048;
}  // namespace

WebText::WebText(WebRenderer& renderer, std::size_t cacheEntries)
    : m_Renderer(renderer), m_Capacity(std::max<std::size_t>(1, cacheEntries)) {}

WebText::~WebText() {
    for (const Line& line : m_Lines) m_Renderer.DestroyTexture(line.texture.texture);
}

bool WebText::FontReady() { return qm_font_ready() != 0; }

void WebText::Measure(const std::string& utf8, int pixelSize, int& width, int& height) {
    width = height = 0;
    if (utf8.empty() || pixelSize < 1) return;
    const std::string key = Key(utf8, pixelSize);
    auto line = m_Index.find(key);
    if (line != m_Index.end()) {
        width = line->second->texture.width;
        height = line->second->texture.height;
        return;
    }
    auto found = m_Measured.find(key);
    if (found == m_Measured.end()) {
        // A full table is simply emptied; it holds only numbers, so no texture needs freeing.
        if (m_Measured.size() >= kMeasuredLimit) m_Measured.clear();
        int size[2] = {0, 0};
        qm_text_measure(utf8.c_str(), pixelSize, size);
        found = m_Measured.emplace(key, std::make_pair(size[0], size[1])).first;
    }
    width = found->second.first;
    height = found->second.second;
}

TextTexture WebText::Render(const std::string& utf8, int pixelSize) {
    if (utf8.empty() || pixelSize < 1) return {};
    const std::string key = Key(utf8, pixelSize);
    auto found = m_Index.find(key);
    if (found != m_Index.end()) {
        // Splicing moves the node without copying it, so the iterator stored in m_Index stays
        // valid.
        m_Lines.splice(m_Lines.begin(), m_Lines, found->second);
        return found->second->texture;
    }
    TextTexture result;
    result.texture = m_Renderer.CreateTextTexture(utf8, pixelSize, result.width, result.height);
    if (result.texture == 0) return {};
    // Eviction waits until the new texture exists, so a failed line costs no cached one. The key
    // is erased before the node that holds it is popped.
    while (m_Lines.size() >= m_Capacity) {
        m_Renderer.DestroyTexture(m_Lines.back().texture.texture);
        m_Index.erase(m_Lines.back().key);
        m_Lines.pop_back();
    }
    m_Lines.push_front(Line{key, result});
    m_Index[key] = m_Lines.begin();
    return result;
}

}  // namespace plat::web
