#pragma once
// Video over SDL2: a window with an accelerated renderer, or a headless software surface whose
// pixels are the same on every machine. Both draw through the same plat::Renderer calls.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Renderer.h"
#include "platform/sdl/SoftBlit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_Color;

namespace plat::sdl {

class WorkCrew;

/// The game's screen. Window mode: a resizable HiDPI-aware window titled "Quillmere" with an
/// accelerated renderer (vsync when the driver offers it, software as the last resort).
/// Headless mode: SDL's "dummy" video driver and a software renderer drawing into an RGBA
/// surface. Textures keep their source bitmap in memory, so they survive a new renderer
/// (headless Resize) and are uploaded again on their next draw; a software-rendered window,
/// which never makes a new renderer, lets the bitmap go once uploaded.
/// The path is chosen by what a pixel costs. On the CPU (headless, a window asked for software,
/// a system with no GPU device, or an OpenGL drawn by the CPU such as llvmpipe, softpipe or
/// swrast) a frame's draws are
/// recorded and composed at Present (or ReadPixels): only the screen tiles where this frame's
/// draws differ from the last composed frame's are cleared and drawn again by our own
/// blitters, clipped to them, and only those are sent to the window; a frame with much to draw
/// is drawn in bands on a few helper threads beside the caller's. On a GPU the frame is kept
/// in a texture of the screen's size, the same tiles alone are drawn again into it, and the
/// texture is copied to the screen. Both sample alike: straight sprites take the nearest texel
/// over whole pixels, turned ones are filtered, so a window and a headless screen agree.
class SdlVideo : public Renderer {
public:
    struct Options {
        bool headless = false;  ///< no window: software renderer on a surface
        int width = 540;        ///< window size in screen coordinates, or surface size in pixels
        int height = 960;
        bool software = false;  ///< window mode: use SDL's software renderer instead of the GPU
        bool vsync = true;      ///< window mode: ask for presents synchronised to the display
        bool composeChanges = true;  ///< draw only what changed (false: every draw, every frame)
        /// Window mode: draw through the GPU renderer even when its OpenGL is drawn by the CPU
        /// (for tests and comparisons; by default such a window composes as a software one).
        bool forceGpu = false;
        /// Composing with our own blitters: threads that draw a big frame's bands beside the
        /// caller (-1: one for each spare core, at most three; 0: none).
        int composeHelpers = -1;
        std::string title = "Quillmere";
    };

    /// Starts SDL's video subsystem and opens the screen. Needs a live SdlContext. Returns
    /// nullptr and sets `error` (when given) if no window, surface or renderer can be made.
    static std::unique_ptr<SdlVideo> Create(const Options& options, std::string* error = nullptr);
    /// Frees all textures, the renderer, the window or surface, and stops the video subsystem.
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    TextureId CreateTexture(const Bitmap& bitmap) override;
    /// Composing with our own blitters, the bitmap's buffer becomes the texture's pixels (turned
    /// to the screen's form where it lies): no SDL texture is made until SDL itself must draw it.
    /// Otherwise as CreateTexture.
    TextureId AdoptTexture(Bitmap&& bitmap) override;
    void DestroyTexture(TextureId id) override;
    void BeginFrame(Color clear) override;
    void DrawTexture(TextureId id, RectF src, RectF dst, float angleDegrees, Color tint) override;
    /// As Renderer::DrawGeometry; null `indices` (with indexCount 0) draws the vertices in
    /// order, three a triangle. Out-of-range indices or negative counts draw nothing.
    void DrawGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void Present() override;
    /// The frame being drawn since BeginFrame or, after Present, the frame last presented (a
    /// window's back buffer is undefined after a present, so that frame is drawn again first).
    Bitmap ReadPixels() override;
    long PresentCount() const override { return m_PresentCount; }

    /// Changes the output to `width` x `height` pixels. Headless: a new surface and renderer
    /// (textures are uploaded again on their next draw). Window: resizes the window. Sizes
    /// below 1 are refused (returns false).
    bool Resize(int width, int height);
    /// True when presents wait for the display's refresh (as a GPU renderer reports it; never
    /// for SDL's software renderer, whose presents return at once).
    bool VsyncActive() const { return m_Vsync; }
    /// True in headless mode.
    bool Headless() const { return m_Options.headless; }
    /// The SDL renderer's name ("opengl", "software", ...).
    std::string RendererName() const;
    /// The OpenGL driver's own name when the window tried one ("llvmpipe (LLVM 15.0.6, 256
    /// bits)", a GPU's name), else empty (none tried: headless, software asked, or no GPU device).
    const std::string& GlRenderer() const { return m_GlRenderer; }
    /// True when `glRenderer` names an OpenGL drawn by the CPU.
    static bool SoftwareGl(const std::string& glRenderer);
    /// False where the system has no device a GPU driver could use (Linux: no /dev/dri, no
    /// NVIDIA or WSL device), so any OpenGL would be drawn by the CPU; true elsewhere.
    static bool GpuDevicePresent();
    /// The SDL renderer (for SDL-level tools such as an overlay). Owned by this object.
    SDL_Renderer* NativeRenderer() const { return m_Renderer; }
    /// True when frames are composed from recorded draws by our blitters (on the CPU).
    bool Composing() const { return m_Composing; }
    /// True when a GPU draws only what changed into a texture that keeps the last frame.
    bool DrawsDamage() const { return m_Damage; }
    /// Makes the next Present send the whole screen again (the window was exposed) and, when
    /// `redraw`, draw every draw of the frame again instead of the changed tiles alone.
    void InvalidateScreen(bool redraw = false);
    /// Pixels cleared and drawn again by the last composed (or GPU damage) frame (0 when
    /// nothing changed; the whole screen's area on a full redraw). For benchmarks and tests.
    long LastComposedPixels() const { return m_LastComposedPixels; }
    /// Draws made by the last composed frame, one for each rectangle a draw crosses; what lies
    /// under an opaque picture covering a whole rectangle is not drawn there (composing only).
    /// For benchmarks and tests.
    long LastComposedDraws() const { return m_LastComposedDraws; }
    /// The window in window mode, nullptr headless. Owned by this object.
    SDL_Window* Window() const { return m_Window; }
    /// Window size in screen coordinates (headless: the output size).
    void WindowSize(int& width, int& height) const;

private:
    explicit SdlVideo(const Options& options);
    bool Open(std::string& error);
    bool MakeSurfaceRenderer(int width, int height, std::string& error);
    // The name the OpenGL renderer's context gives, or empty.
    std::string GlRendererName();
    void ForgetUploads();
    // Uploads texture id from `picture`, or else from the bitmap it keeps.
    SDL_Texture* Upload(TextureId id, const Bitmap* picture = nullptr);
    void ApplyDrawTexture(TextureId id, const RectF& src, const RectF& dst, float angle, const Color& tint);
    struct Texture;
    // `t`'s pixels (the part `src` of them, when given) for our blitters, locked until Unlock
    // where SDL holds them; false where the texture is of another form (then SDL draws it).
    bool PartOf(Texture& t, const SDL_Rect* src, PixelPart& part);
    // Makes each draw of the frame ready for our blitters (m_Prepared), where they can draw it.
    void Prepare();
    // Lets go of the textures PartOf locked.
    void Unlock();
    // The screen's surface when our blitters may draw into it (nullptr where SDL must draw).
    SDL_Surface* DirectSurface() const;
    // The biggest opaque rectangle about the middle of a picture, in its texels (all of an
    // opaque one; none for small ones), found at its first use (inside a compose: it reads the
    // picture through PartOf).
    SDL_Rect OpaqueCore(Texture& t);
    // The screen pixels that draw `c` sets to opaque texels of its picture whatever lies below
    // (our blitter, untinted), or an empty rectangle.
    struct Command;
    SDL_Rect CoreOnScreen(const Command& c);
    // The last of this frame's draws whose opaque middle covers the whole of `r`, or, given
    // `inside`, the last one whose middle covers all of it or a big piece of it (that piece goes
    // to `inside`); the number of draws when there is none.
    std::size_t TopCover(const SDL_Rect& r, SDL_Rect* inside = nullptr);
    // A rectangle of the screen to draw from draw `from` on (from the clear colour up when
    // `from` is past the last draw); `sdl` when a draw crossing it needs SDL.
    struct Piece {
        int x = 0, y = 0, w = 0, h = 0;
        std::size_t from = 0;
        bool sdl = false;
    };
    // Draws `p`'s draws inside it; counts them in `draws`.
    void ComposeRect(const Piece& p, long& draws);
    // The same for a piece whose draws our blitters make, touching nothing but the pixels inside
    // it (helper threads run it); returns the draws made.
    long ComposeDirect(const Piece& p) const;
    // Prepared draw `i` inside [x0, x1) x [y0, y1); `start` when it starts the rectangle (copied).
    void DrawPrepared(std::size_t i, bool start, int x0, int y0, int x1, int y1) const;
    // The helper threads, started at their first use; nullptr when there are none.
    WorkCrew* Crew();
    void ApplyGeometry(TextureId id, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void Replay();
    // The rectangles where this frame's draws differ from the last frame's (m_Dirty), or
    // m_DirtyAll when the screen must be drawn whole.
    void FindDamage(int width, int height);
    // This frame's draws become the last frame's.
    void Remember(int width, int height);
    void Compose();
    // GPU: the changed rectangles drawn again into the kept frame (m_Kept); a
    // renderer that cannot keep one draws every frame whole from then on.
    void DrawDamage();

    struct Texture {
        Bitmap source;  // emptied after the upload in a composing window
        int width = 0, height = 0;
        SDL_Texture* uploaded = nullptr;
        bool opaque = false;  // every texel's alpha is 255
        // An adopted bitmap's buffer, 0xAARRGGBB pixels: what our blitters draw from until SDL
        // needs a texture of it (then uploaded and let go).
        std::vector<std::uint8_t> own;
        int core[4] = {0, 0, 0, 0};  // x, y, w, h: see OpaqueCore
        bool nearest = false;  // the SDL texture's filter (GPU: nearest for straight draws)
        bool coreKnown = false;
        const AliasedPixel* lockedPixels = nullptr;  // while a compose holds SDL's texture locked
        int lockedPitch = 0;
    };
    // A draw of the frame being composed as our blitters make it (Sdl: SDL draws it; Nothing:
    // its picture is gone), ready for any rectangle.
    struct Prepared {
        enum class Kind : std::uint8_t { Sdl, Nothing, Straight, Turned };
        Kind kind = Kind::Sdl;
        StraightDraw straight;  // its `cover` set for an opaque picture drawn untinted
        TurnedDraw turned;
    };
    // One recorded draw of the current frame (window mode), replayed by ReadPixels after Present.
    struct Command {
        bool geometry = false;
        TextureId texture = 0;
        RectF src, dst;
        float angle = 0;
        Color tint;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        std::uint64_t hash = 0;            // of everything above and the geometry's data
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels it may touch (x1, y1 past the end)
    };
    bool SameCommand(const Command& a, const std::vector<Vertex>& av, const std::vector<int>& ai, const Command& b,
                     const std::vector<Vertex>& bv, const std::vector<int>& bi) const;
    void Finish(Command& cmd);
    void DrawCommand(const Command& cmd, const std::vector<Vertex>& vertices, const std::vector<int>& indices);

    Options m_Options;
    bool m_VideoStarted = false;
    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Surface = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    bool m_Vsync = false;
    long m_PresentCount = 0;
    TextureId m_NextId = 1;
    std::unordered_map<TextureId, Texture> m_Textures;
    std::vector<SDL_Vertex> m_SdlVertices;  // scratch for DrawGeometry

    bool m_Presented = false;  // Present ran since the last BeginFrame
    Color m_Clear;
    std::vector<Command> m_Commands;
    std::vector<Vertex> m_RecordedVertices;
    std::vector<int> m_RecordedIndices;

    // Composing (software renderer): the last composed frame, what to send.
    bool m_Composing = false;
    // GPU: the frame kept between presents, where the changed rectangles are drawn again.
    bool m_Damage = false;
    SDL_Texture* m_Kept = nullptr;
    int m_KeptWidth = 0, m_KeptHeight = 0;
    std::string m_GlRenderer;
    std::uint32_t m_Format = 0;      // of the textures (and the headless surface)
    bool m_Composed = false;         // this frame's draws are on the surface
    bool m_HaveLast = false;         // m_Last* hold the frame now on the surface
    bool m_SendAll = false;          // the next present sends the whole screen
    int m_LastWidth = 0, m_LastHeight = 0;
    Color m_LastClear;
    std::vector<Command> m_LastCommands;
    std::vector<Vertex> m_LastVertices;
    std::vector<int> m_LastIndices;
    std::vector<SDL_Rect> m_Dirty;   // the rectangles composed this frame
    // The compose under way: the screen's pixels, the clear colour in their form, each draw
    // made ready, the textures locked for it, its rectangles and their bands.
    PixelView m_View;
    std::uint32_t m_ClearPixel = 0;
    std::vector<Prepared> m_Prepared;
    bool m_PreparedNow = false;  // m_Prepared holds this compose's draws
    std::vector<Texture*> m_Locked;
    std::vector<Piece> m_Pieces, m_Bands;
    std::unique_ptr<WorkCrew> m_Crew;
    bool m_DirtyAll = false;
    long m_LastComposedPixels = 0;
    long m_LastComposedDraws = 0;
    // Scratch of the diff (kept to spare allocations).
    std::vector<int> m_Match, m_Tails, m_TailIndex, m_Prev, m_Next;
    std::vector<char> m_Keep, m_KeepLast, m_Tiles;
    std::vector<std::pair<std::uint64_t, int>> m_ByHash;
};

}  // namespace plat::sdl
