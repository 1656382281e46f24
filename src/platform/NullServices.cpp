#include "platform/NullServices.h"

#include <algorithm>
#include <cmath>

namespace plat {

void NullRenderer::SetOutputSize(int width, int height) {
    m_Width = std::max(0, width);
    m_Height = std::max(0, height);
}

TextureId NullRenderer::CreateTexture(const Bitmap&) {
    const TextureId id = m_NextId++;
    // Ids are not reused after DestroyTexture, so a stale id cannot erase a newer texture.
    m_Live.insert(id);
    ++m_Created;
    return id;
}

void NullRenderer::DestroyTexture(TextureId id) { m_Live.erase(id); }

void NullRenderer::BeginFrame(Color) { ++m_FramesBegun; }

void NullRenderer::DrawTexture(TextureId, RectF, RectF, float, Color) { ++m_DrawCalls; }

void NullRenderer::DrawGeometry(TextureId, const Vertex*, int, const int*, int) { ++m_DrawCalls; }

void NullRenderer::Present() { ++m_Presents; }

// The constructor stores its sizes unclamped, unlike SetOutputSize, so negatives are cut to 0 here
// too.
Bitmap NullRenderer::ReadPixels() { return Bitmap(std::max(0, m_Width), std::max(0, m_Height)); }

TextTexture NullText::Render(const std::string& utf8, int pixelSize) {
    if (utf8.empty()) return {};
    TextTexture t;
    Measure(utf8, pixelSize, t.width, t.height);
    return t;
}

void NullText::Measure(const std::string& utf8, int pixelSize, int& width, int& height) {
    const int size = std::max(0, pixelSize);
    long codepoints = 0;
    for (const char c : utf8) {
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++codepoints;
    }
    // Rounded once for the whole string: at size 10 one code point is 5.5, giving 6, but two give
    // 11, not 12.
    width = static_cast<int>(std::lround(0.55 * size * static_cast<double>(codepoints)));
    height = size;
}

ClipId NullAudio::CreateClip(std::vector<std::int16_t>, int) { return m_NextId++; }

// Clip 0 clears the flag even when music was playing.
void NullAudio::PlayMusic(ClipId clip, bool, float) { m_MusicPlaying = clip != 0; }

void NullAudio::PlayOneShot(ClipId, float) {}

std::optional<std::string> MemoryFileSystem::Read(const std::string& path) {
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool MemoryFileSystem::WriteAtomic(const std::string& path, const std::string& bytes, bool sync) {
    // Refused before the map is touched; Rename and Remove ignore this switch.
    if (failWrites) {
        ++failedWrites;
        return false;
    }
    files[path] = bytes;
    ++writes;
    if (sync) ++syncs;
    return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    const auto it = files.find(from);
    if (it == files.end()) return false;
    if (from == to) return true;
    // Taken out first, because erasing the entry destroys its string.
    std::string contents = std::move(it->second);
    files.erase(it);
    files[to] = std::move(contents);
    return true;
}

bool MemoryFileSystem::Remove(const std::string& path) {
    files.erase(path);
    return true;
}

bool MemoryFileSystem::Exists(const std::string& path) { return files.count(path) != 0; }

bool NullImageCodec::SavePng(const std::string&, const Bitmap&) { return false; }

std::optional<Bitmap> NullImageCodec::LoadPng(const std::string&) { return std::nullopt; }

bool NullLinks::Open(const std::string&) { return false; }

bool NullClipboard::SetText(const std::string&) { return false; }

bool NullSharer::Share(const std::string&, const std::string&, std::string&) { return false; }

void NullHaptics::Vibrate(const std::vector<int>&) {}

}  // namespace plat
