/*
 * Fills every slot of the service registry at construction with a null, in-memory or virtual
 * implementation, and lets each setter swap one slot. The accessors dereference their slot without
 * a check, which holds because neither the constructor nor a setter leaves a slot empty. Setters
 * take no lock, so installing a service must not overlap with its use on another thread.
 */
#include "platform/Services.h"

#include "platform/NullAdNetwork.h"
#include "platform/NullNotifications.h"
#include "platform/NullServices.h"

namespace plat {

Services::Services()
    : m_Renderer(std::make_unique<NullRenderer>()),
      m_Text(std::make_unique<NullText>()),
      m_Audio(std::make_unique<NullAudio>()),
      m_Files(std::make_unique<MemoryFileSystem>()),
      m_Images(std::make_unique<NullImageCodec>()),
      m_WallClock(std::make_unique<VirtualWallClock>()),
      m_Links(std::make_unique<NullLinks>()),
      m_Clipboard(std::make_unique<NullClipboard>()),
      m_Ads(std::make_unique<NullAdNetwork>()),
      m_Notifications(std::make_unique<NullNotifications>()),
      m_Share(std::make_unique<NullSharer>()),
      m_Haptics(std::make_unique<NullHaptics>()) {}

// Slots are destroyed in reverse order of declaration, haptics first and the renderer last, which
// matters to a service that uses another while being torn down.
Services::~Services() = default;

// The previous renderer is destroyed by the assignment, so a reference obtained earlier from
// renderer() dangles afterwards and must be fetched again. The other setters work the same way on
// their own slots.
void Services::SetRenderer(std::unique_ptr<Renderer> r) {
    m_Renderer = r ? std::move(r) : std::make_unique<NullRenderer>();
}

void Services::SetText(std::unique_ptr<TextRenderer> t) { m_Text = t ? std::move(t) : std::make_unique<NullText>(); }

void Services::SetAudio(std::unique_ptr<Audio> a) { m_Audio = a ? std::move(a) : std::make_unique<NullAudio>(); }

void Services::SetFiles(std::unique_ptr<FileSystem> f) {
    m_Files = f ? std::move(f) : std::make_unique<MemoryFileSystem>();
}

void Services::SetImages(std::unique_ptr<ImageCodec> i) {
    m_Images = i ? std::move(i) : std::make_unique<NullImageCodec>();
}

void Services::SetWallClock(std::unique_ptr<WallClock> c) {
    m_WallClock = c ? std::move(c) : std::make_unique<VirtualWallClock>();
}

void Services::SetLinks(std::unique_ptr<LinkOpener> l) { m_Links = l ? std::move(l) : std::make_unique<NullLinks>(); }

void Services::SetClipboard(std::unique_ptr<Clipboard> c) {
    m_Clipboard = c ? std::move(c) : std::make_unique<NullClipboard>();
}

void Services::SetNotifications(std::unique_ptr<Notifications> n) {
    m_Notifications = n ? std::move(n) : std::make_unique<NullNotifications>();
}

void Services::SetAds(std::unique_ptr<AdNetwork> a) { m_Ads = a ? std::move(a) : std::make_unique<NullAdNetwork>(); }

void Services::SetShare(std::unique_ptr<Sharer> s) { m_Share = s ? std::move(s) : std::make_unique<NullSharer>(); }

void Services::SetHaptics(std::unique_ptr<Haptics> h) {
    m_Haptics = h ? std::move(h) : std::make_unique<NullHaptics>();
}

}  // namespace plat
