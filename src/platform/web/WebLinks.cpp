#include "platform/web/WebLinks.h"

#include <emscripten.h>

#include <cstdint>
#include <optional>

// clang-format off
EM_JS(int, qm_open_link, (const char* url), {
    try { window.open(UTF8ToString(url), "_blank", "noopener"); return 1; } catch (e) { return 0; }
});
EM_JS(int, qm_copy_text, (const char* text), {
    const s = UTF8ToString(text);
    const fallback = () => {
        try {
            const t = document.createElement("textarea");
            t.value = s;
            t.setAttribute("readonly", "");
            t.style.position = "fixed";
            t.style.opacity = "0";
            document.body.appendChild(t);
            t.select();
            const ok = document.execCommand("copy");
            t.remove();
            return ok;
        } catch (e) { return false; }
    };
    Module.qm.lastCopied = s;
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(s).catch(() => { fallback(); });
        return 1;
    }
    return fallback() ? 1 : 0;
});
// Returns 2 when the share sheet was asked for, 1 for the download fallback, 0 for nothing.
EM_JS(int, qm_share, (const std::uint8_t* png, int n, const char* text, const char* name), {
    const qm = Module.qm;
    const s = UTF8ToString(text);
    const fileName = UTF8ToString(name);
    const blob = new Blob([HEAPU8.slice(png, png + n)], { type: "image/png" });
    qm.lastShare = { text: s, bytes: n, via: "none" };
    let file = null;
    try { file = new File([blob], fileName, { type: "image/png" }); } catch (e) {}
    const data = file ? { files: [file], text: s } : null;
    if (data && navigator.canShare && navigator.share && navigator.canShare(data)) {
        qm.lastShare.via = "share";
        navigator.share(data).catch((e) => console.log("quillmere: share: " + e));
        return 2;
    }
    try {
        const a = document.createElement("a");
        a.href = URL.createObjectURL(blob);
        a.download = fileName;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    } catch (e) { return 0; }
    qm.lastShare.via = "download";
    return 1;
});
// clang-format on

namespace plat::web {

bool WebLinks::Open(const std::string& url) { return !url.empty() && qm_open_link(url.c_str()) != 0; }

bool WebClipboard::SetText(const std::string& text) { return qm_copy_text(text.c_str()) != 0; }

bool WebShare::Share(const std::string& picturePath, const std::string& text, std::string& note) {
    std::optional<std::string> png = m_Files.Read(picturePath);
    if (!png) return false;
    const std::string via = ShareBytes(*png, text, "Quillmere.png");
    if (via == "download") note = "Picture downloaded\nText copied to the clipboard";
    return via != "none";
}

std::string WebShare::ShareBytes(const std::string& png, const std::string& text, const std::string& fileName) {
    const int r = qm_share(reinterpret_cast<const std::uint8_t*>(png.data()), static_cast<int>(png.size()), text.c_str(),
                           fileName.c_str());
    if (r == 2) return "share";
    if (r == 1) {
        WebClipboard().SetText(text);
        return "download";
    }
    return "none";
}

}  // namespace plat::web
