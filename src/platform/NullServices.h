#pragma once
// The services the registry holds until the app installs real ones: they accept every call, do
// nothing visible, and count what tests may want to know. No device, no disk, no clock of their own.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/FileSystem.h"
#include "platform/Haptics.h"
#include "platform/ImageCodec.h"
#include "platform/Renderer.h"
#include "platform/Services.h"
#include "platform/TextRenderer.h"

namespace plat {

/// Draws nothing. Remembers the output size, hands out texture ids and counts the calls.
class NullRenderer : public Renderer {
public:
    /// An output of `width` x `height` pixels (540 x 960 by default, the game's reference screen).
    explicit NullRenderer(int width = 540, int height = 960) : m_Width(width), m_Height(height) {}
    /// Changes the reported output size (a resize in a test); negative sizes read as 0.
    void SetOutputSize(int width, int height);

    /// The output width in pixels, as last set.
    int OutputWidth() const override { return m_Width; }
    /// The output height in pixels, as last set.
    int OutputHeight() const override { return m_Height; }
    /// Returns a fresh nonzero id for any bitmap (the pixels are not kept).
    TextureId CreateTexture(const Bitmap& bitmap) override;
    /// Forgets a live id; 0 or an unknown id is ignored.
    void DestroyTexture(TextureId id) override;
    /// Counts a started frame.
    void BeginFrame(Color clear) override;
    /// Counts one draw call.
    void DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) override;
    /// Counts one draw call (whatever the triangle count).
    void DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    /// Counts a presented frame.
    void Present() override;
    /// A transparent black bitmap of the output size.
    Bitmap ReadPixels() override;
    /// Present() calls so far.
    long PresentCount() const override { return m_Presents; }

    /// Textures created and not yet destroyed.
    int LiveTextures() const { return static_cast<int>(m_Live.size()); }
    /// Textures created so far, destroyed ones included.
    long TexturesCreated() const { return m_Created; }
    /// DrawTexture and DrawGeometry calls so far.
    long DrawCalls() const { return m_DrawCalls; }
    /// BeginFrame calls so far.
    long FramesBegun() const { return m_FramesBegun; }

private:
    int m_Width;
    int m_Height;
    std::set<TextureId> m_Live;
    TextureId m_NextId = 1;
    long m_Created = 0;
    long m_DrawCalls = 0;
    long m_FramesBegun = 0;
    long m_Presents = 0;
};

/// Text without a font: a line of n code points at size s is round(0.55 s n) x s pixels.
class NullText : public TextRenderer {
public:
    /// Texture 0 with the measured size; the empty string gives {0, 0, 0}.
    TextTexture Render(const std::string& utf8, int pixelSize) override;
    /// Width 0.55 x size per UTF-8 code point (rounded), height = size; a negative size counts as 0.
    void Measure(const std::string& utf8, int pixelSize, int& width, int& height) override;
};

/// No sound device: Available() is false, clips get ids, the music flag follows Play/StopMusic.
/// Nothing is recorded (RecordingAudio in platform/null does that).
class NullAudio : public Audio {
public:
    /// Always false: there is no device.
    bool Available() const override { return false; }
    /// A fresh nonzero id, so callers see success; the samples are dropped.
    ClipId CreateClip(std::vector<std::int16_t> samples, int sampleRate) override;
    /// Marks the (silent) music channel as playing when `clip` is nonzero.
    void PlayMusic(ClipId clip, bool loop, float volume) override;
    /// Clears the music flag.
    void StopMusic() override { m_MusicPlaying = false; }
    /// True between PlayMusic of a nonzero clip and StopMusic.
    bool MusicPlaying() const override { return m_MusicPlaying; }
    /// Ignored.
    void PlayOneShot(ClipId clip, float volume) override;

private:
    ClipId m_NextId = 1;
    bool m_MusicPlaying = false;
};

/// Files in a map, keyed by the path text. DataDir() is "mem". Writes are atomic by construction.
class MemoryFileSystem : public FileSystem {
public:
    std::map<std::string, std::string> files;  ///< path → contents, for tests to inspect or plant
    bool failWrites = false;                   ///< when true every WriteAtomic fails (old file kept)
    int writes = 0;                            ///< successful WriteAtomic calls
    int syncs = 0;                             ///< successful WriteAtomic calls with `sync`
    int failedWrites = 0;                      ///< WriteAtomic calls refused by `failWrites`
    std::string failReason = "the disk is full";  ///< LastError() while `failWrites` is set

    /// Always "mem".
    std::string DataDir() const override { return "mem"; }
    /// The stored text, or nullopt when the path is not in the map.
    std::optional<std::string> Read(const std::string& path) override;
    /// Stores `bytes` and counts it, unless `failWrites` is set (then counts a failure, false).
    bool WriteAtomic(const std::string& path, const std::string& bytes, bool sync) override;
    /// Moves an entry (replacing `to`); false when `from` is missing.
    bool Rename(const std::string& from, const std::string& to) override;
    /// Erases an entry; always true.
    bool Remove(const std::string& path) override;
    /// True when the path is in the map.
    bool Exists(const std::string& path) override;
    /// `failReason` while writes fail, else empty.
    std::string LastError() const override { return failWrites ? failReason : std::string(); }
};

/// No PNG support: saving fails, loading finds nothing.
class NullImageCodec : public ImageCodec {
public:
    /// Always false; nothing is written.
    bool SavePng(const std::string& path, const Bitmap& bitmap) override;
    /// Always nullopt.
    std::optional<Bitmap> LoadPng(const std::string& path) override;
};

/// No opener: every link fails (the caller logs it).
class NullLinks : public LinkOpener {
public:
    /// Always false.
    bool Open(const std::string& url) override;
};

/// No share sheet: every Share is left to the game (false).
class NullSharer : public Sharer {
public:
    /// Always false; `note` is left as it is.
    bool Share(const std::string& picturePath, const std::string& text, std::string& note) override;
};

/// No motor: not available, and every pattern is dropped.
class NullHaptics : public Haptics {
public:
    /// Always false.
    bool Available() const override { return false; }
    /// Does nothing.
    void Vibrate(const std::vector<int>& patternMs) override;
};

/// No clipboard: every SetText fails.
class NullClipboard : public Clipboard {
public:
    /// Always false; the text is dropped.
    bool SetText(const std::string& text) override;
};

}  // namespace plat
