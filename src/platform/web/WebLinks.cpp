/*
 * Hands links, clipboard text and shared pictures to the browser and turns the script's number
 * codes into results. Share reads the picture through the file system, works out a file name and
 * leaves the rest to ShareBytes, which can also be called directly with bytes already in memory. A
 * true result means the browser was asked, not that the player finished the action.
 */
#include "platform/web/WebLinks.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>

// clang-format off
EM_JS(int, qm_open_link, (const char* url), {
    try { window.open(UTF8ToString(url), "_blank", "noopener"); return 1; } catch (e) { return 0; }
});
EM_JS(int, qm_copy_text, (const char* text), { return Module.qm.copyText(UTF8ToString(text)) ? 1 : 0; });
// Returns 2 when the share sheet was asked for, 1 for the download fallback, 0 for nothing.
EM_JS(int, qm_share, (const std::uint8_t* png, int n, const char* text, const char* name), {
    const via = Module.qm.share(HEAPU8.slice(png, png + n), UTF8ToString(text), UTF8ToString(name));
    return via === "share" ? 2 : via === "download" ? 1 : 0;
});
// clang-format on

namespace plat::web {

bool WebLinks::Open(const std::string& url) { return !url.empty() && qm_open_link(url.c_str()) != 0; }

bool WebClipboard::SetText(const std::string& text) { return qm_copy_text(text.c_str()) != 0; }

bool WebShare::Share(const std::string& picturePath, const std::string& text, std::string& note) {
    std::optional<std::string> png = m_Files.Read(picturePath);
    if (!png) return false;
    // The file keeps the picture's own name.
    const std::size_t slash = picturePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? picturePath : picturePath.substr(slash + 1);
    // "/data/shot.png" is shared as "shot.png"; a path that ends in a slash leaves no name, so a
    // fixed one is used.
    const std::string via = ShareBytes(*png, text, name.empty() ? "Screenshot.png" : name);
    if (via == "download") note = "Picture downloaded\nText copied to the clipboard";
    return via != "none";
}

// The script copies the PNG bytes out of memory before it shares them, so `png` need only last for
// this call.
std::string WebShare::ShareBytes(const std::string& png, const std::string& text, const std::string& fileName) {
    const int r = qm_share(reinterpret_cast<const std::uint8_t*>(png.data()), static_cast<int>(png.size()), text.c_str(),
                           fileName.c_str());
    return r == 2 ? "share" : r == 1 ? "download" : "none";
}

}  // namespace plat::web
