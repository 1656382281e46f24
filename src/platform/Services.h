#pragma once
// The outside world as the game sees it: one registry of platform services, handed in by the app.
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/Audio.h"
#include "platform/FileSystem.h"
#include "platform/Haptics.h"
#include "platform/ImageCodec.h"
#include "platform/Notifications.h"
#include "platform/Renderer.h"
#include "platform/TextRenderer.h"
#include "platform/WallClock.h"

namespace plat {

/// Opens links (the store page) with the desktop's opener, or logs them.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    /// Opens `url`; returns false when nothing could open it (the caller logs).
    virtual bool Open(const std::string& url) = 0;
};

/// The system clipboard (share text on the desktop).
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Puts text on the clipboard; false when there is none.
    virtual bool SetText(const std::string& text) = 0;
};

/// The system's own way to share a picture with a text (a phone's share sheet, the browser's
/// Web Share). Where there is none, the game does the desktop's share itself.
class Sharer {
public:
    virtual ~Sharer() = default;
    /// Starts sharing the PNG file at `picturePath` (in files()) with `text`. True when the
    /// platform took the share over; `note` then gets a line to show the player, or stays empty.
    /// False (nothing done) when the platform has no way to share.
    virtual bool Share(const std::string& picturePath, const std::string& text, std::string& note) = 0;
};

/// Every platform service the game may use. Each slot always holds a working object: the null
/// one unless the app installed another, so a missing service does nothing instead of crashing.
/// The registry owns what it is given.
class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    Renderer& renderer() { return *m_Renderer; }
    TextRenderer& text() { return *m_Text; }
    Audio& audio() { return *m_Audio; }
    FileSystem& files() { return *m_Files; }
    ImageCodec& images() { return *m_Images; }
    WallClock& wallClock() { return *m_WallClock; }
    LinkOpener& links() { return *m_Links; }
    Clipboard& clipboard() { return *m_Clipboard; }
    AdNetwork& ads() { return *m_Ads; }
    Notifications& notifications() { return *m_Notifications; }
    Sharer& share() { return *m_Share; }
    Haptics& haptics() { return *m_Haptics; }

    /// Installs a service (ownership moves in); a null pointer reinstalls the null service.
    void SetRenderer(std::unique_ptr<Renderer> r);
    void SetText(std::unique_ptr<TextRenderer> t);
    void SetAudio(std::unique_ptr<Audio> a);
    void SetFiles(std::unique_ptr<FileSystem> f);
    void SetImages(std::unique_ptr<ImageCodec> i);
    void SetWallClock(std::unique_ptr<WallClock> c);
    void SetLinks(std::unique_ptr<LinkOpener> l);
    void SetClipboard(std::unique_ptr<Clipboard> c);
    void SetAds(std::unique_ptr<AdNetwork> a);
    void SetNotifications(std::unique_ptr<Notifications> n);
    void SetShare(std::unique_ptr<Sharer> s);
    void SetHaptics(std::unique_ptr<Haptics> h);

private:
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<TextRenderer> m_Text;
    std::unique_ptr<Audio> m_Audio;
    std::unique_ptr<FileSystem> m_Files;
    std::unique_ptr<ImageCodec> m_Images;
    std::unique_ptr<WallClock> m_WallClock;
    std::unique_ptr<LinkOpener> m_Links;
    std::unique_ptr<Clipboard> m_Clipboard;
    std::unique_ptr<AdNetwork> m_Ads;
    std::unique_ptr<Notifications> m_Notifications;
    std::unique_ptr<Sharer> m_Share;
    std::unique_ptr<Haptics> m_Haptics;
};

}  // namespace plat
