#pragma once
// Links, the clipboard and sharing in a browser.
#include <string>

#include "platform/Services.h"

namespace plat::web {

/// Opens links in a new tab (window.open). The browser may block it outside a touch.
class WebLinks : public LinkOpener {
public:
    /// False for an empty url or when the page cannot open windows.
    bool Open(const std::string& url) override;
};

/// The system clipboard through navigator.clipboard (a secure page: https or 127.0.0.1), else
/// the older copy command on a hidden text field. The copy finishes after the call returns.
class WebClipboard : public Clipboard {
public:
    /// True when a way to copy exists (the asynchronous copy is not awaited).
    bool SetText(const std::string& text) override;
};

/// Shares a picture and a text: the Web Share API with the picture as a PNG file (named as the
/// picture's file) where the browser has it (phones); else, or when the browser refuses the
/// share (not when the player closes the sheet), the picture is downloaded and the text copied
/// to the clipboard. Browsers allow both only shortly after a touch or key (the share button's
/// press).
class WebShare : public Sharer {
public:
    /// Reads pictures through `files` (not owned; must outlive this object).
    explicit WebShare(FileSystem& files) : m_Files(files) {}
    /// False when the picture cannot be read or the page can neither share nor download; the
    /// note says what happened for the download ("Picture downloaded" ...), empty for the sheet.
    bool Share(const std::string& picturePath, const std::string& text, std::string& note) override;

    /// Starts the share of PNG `png` (bytes) and `text`; returns "share" when the browser's sheet
    /// was asked for, "download" for the fallback, or "none" when neither is possible.
    static std::string ShareBytes(const std::string& png, const std::string& text, const std::string& fileName);

private:
    FileSystem& m_Files;
};

}  // namespace plat::web
