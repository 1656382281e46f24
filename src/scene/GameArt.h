#pragma once
// The play screen's pictures, drawn by code at start at the screen's own pixel size.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/Renderer.h"
#include "platform/Types.h"

namespace qm {

class ArtCache;
class Paint;

/// Every sprite of the game world: background, board, blocks in the nine colours, star marker,
/// grey end-of-game block, magic block, effects, the rotate button and its meter, digits.
/// Made once by Make(); sprites are shared by every object that shows them.
class GameArt {
public:
    /// Board cell side in world units.
    static constexpr float kCell = 0.6f;
    /// Frames of the rotate meter's fill (0 = empty … kMeterFrames − 1 = full).
    static constexpr int kMeterFrames = 49;

    /// Base colour of block colour number c (1..9); white for other numbers.
    static eng::Color BlockColor(int c);

    /// Every sprite at `ppu` pixels per world unit (the screen's own), for `renderer`; each is
    /// drawn and uploaded at its first use. With a renderer that makes no textures, sprites
    /// still carry their sizes. Given a `cache`, the first screen's big pictures (background,
    /// board well, tray panel) are taken from it when it keeps them, and kept in it once painted.
    static GameArt Make(plat::Renderer& renderer, float ppu, std::shared_ptr<ArtCache> cache = nullptr);

    // Bitmaps behind the sprites (exposed so tests can check known pixels without a renderer).
    static plat::Bitmap DrawBlock(int px, eng::Color base);
    static plat::Bitmap DrawCell(int px);
    /// Colour c's glyph (circle, triangle, square, diamond, cross, saltire, half circle, bar,
    /// ring for 1..9) in white on a small dark disc of about 1.5 r around `centre`.
    static void PaintGlyph(Paint& p, int c, eng::Vec2 centre, float r);
    static plat::Bitmap DrawStarMarker(int px);
    static plat::Bitmap DrawMagicBlock(int px, float glow);
    /// `halved`: the gradient and the glows, which change over hundreds of pixels, are painted at
    /// half size and doubled: the same to the eye, for a quarter of the painting.
    static plat::Bitmap DrawBackground(int w, int h, float glowX, float glowY, float glowRadius, bool halved = false);
    /// From this height on (a phone at two or three pixels a point) the background is halved.
    static constexpr int kHalfPaintedBackground = 1200;
    /// Width in pixels of a digit picture `height` pixels high.
    static int DigitWidth(int height);
    static plat::Bitmap DrawDigit(int height, int digit, eng::Color fill, eng::Color outline);
    static plat::Bitmap DrawMeter(int px, float fill);
    /// The meter's fill drawn over a ready track (a copy of `track`, or a fresh one when its size
    /// is not px × px).
    static plat::Bitmap DrawMeterOver(const plat::Bitmap& track, int px, float fill);
    static plat::Bitmap DrawHand(int px);
    static plat::Bitmap DrawGearButton(int px);
    static plat::Bitmap DrawCrown(int px);
    /// An outline frame of w × h pixels (tutorial step frames).
    static plat::Bitmap DrawFrame(int w, int h, float thickness, eng::Color c);

    float ppu = 96;
    eng::SpriteRef background;       ///< the whole 16:9 view; drawn at 1 / kBackgroundScale
    eng::SpriteRef boardWell;        ///< the dark well under the 8 × 8 cells (board + margin)
    eng::SpriteRef cell;             ///< an empty cell (tinted by the tutorial's masks)
    std::vector<eng::SpriteRef> blocks;  ///< colour c at entry c − 1 (nine entries)
    eng::SpriteRef blockLose;        ///< grey block of the end-of-game fade
    eng::SpriteRef blockMagic;       ///< the magic block (deep violet with a spark)
    eng::SpriteRef blockMagicBright; ///< the magic block at the top of its pulse
    eng::SpriteRef starMarker;       ///< the star on a block (55 % of the block) with glow
    eng::SpriteRef starFlying;       ///< the star that flies to the rotate button
    eng::SpriteRef sparkle;          ///< small four-point spark (star arrival, new best)
    eng::SpriteRef burstSquare;      ///< white rounded square, tinted per burst
    eng::SpriteRef suggestEdgeH;     ///< one cell's top or bottom edge of the suggestion frame
    eng::SpriteRef suggestEdgeV;     ///< one cell's left or right edge
    eng::SpriteRef rotateButton;     ///< the rotate button's disc with its turning arrows
    eng::SpriteRef rotateOn;         ///< the lit ring shown while rotations are in stock
    eng::SpriteRef rotateGlow;       ///< the soft highlight behind the lit button
    eng::SpriteRef rotateHint;       ///< the turn hint shown over tray shapes in rotate mode
    eng::SpriteRef countBadge;       ///< the disc behind the rotation count
    eng::SpriteRef videoBadge;       ///< the small "watch a video" badge (play triangle)
    std::vector<eng::SpriteRef> meter;   ///< meter frames by fill, kMeterFrames entries
    std::vector<eng::SpriteRef> digits;  ///< white digits 0..9 with a dark outline (world)
    std::vector<eng::SpriteRef> digitsGold;  ///< warm digits 0..9 for score pop-ups
    eng::SpriteRef ringWave;         ///< a thin bright ring (new-best burst)
    eng::SpriteRef trayPanel;        ///< the soft panel under the three tray slots
    eng::SpriteRef lineGlow;         ///< white glow over a cell whose line would clear (tinted)
    std::vector<eng::SpriteRef> blocksStar;  ///< colour c with its star baked in, entry c − 1
    std::vector<eng::SpriteRef> blocksGlyph;      ///< colour-blind look of `blocks`
    std::vector<eng::SpriteRef> blocksStarGlyph;  ///< colour-blind look of `blocksStar`
    eng::SpriteRef hand;             ///< the tutorial's pointing hand (fingertip at the origin)
    eng::SpriteRef crown;            ///< the best score's crown (UI)
    eng::SpriteRef gear;             ///< the pause button's face (UI)

    /// Starts drawing the first screen's pictures on worker threads, the background and the
    /// tray panel on one, the board well and the small ones (the cell, the blocks plain and with
    /// a star, the star marker, the rotate button and its empty meter, the tutorial's hand and its
    /// first outline) on up to three others sharing them in that order, so they are drawn while
    /// the rest of the scene is built; each sprite's first use takes its picture from the worker
    /// (waiting for it if it is not finished). The same pixels as drawing at first use. Once per
    /// art; without threads it does nothing.
    void DrawFirstScreenAhead();
    /// Starts drawing the effects' pictures (burst pieces, sparks, the ring wave, the flying
    /// star, the score pop-up's digits, the rotate meter's frames, the tutorial's later outlines)
    /// on a worker thread: the app calls it once the first frame is shown, so the first line
    /// clear finds them drawn instead of drawing them inside its frame. Otherwise as
    /// DrawFirstScreenAhead (same pixels, once, nothing without threads).
    void DrawEffectsAhead();
    /// Uploads one of the effects' pictures the worker has finished (main thread, between
    /// frames: the app calls it once a frame after DrawEffectsAhead), so the first line clear
    /// does not upload them inside its frame either. True once none is left to upload.
    bool UploadEffectAhead();

    /// Every sprite above with a name ("blocks3", "meter12"), in a fixed order (benchmarks,
    /// tests, warming the pictures up ahead of their first use).
    std::vector<std::pair<std::string, eng::SpriteRef>> Sprites() const;
    /// The tutorial's outline round `cols` × `rows` cells (those its steps frame: 8 × 1, shown by
    /// the first screen of a first start, then 8 × 2, 3 × 8 and 2 × 8); null for another size.
    eng::SpriteRef TutorialFrame(int cols, int rows) const;
    /// The tutorial outline's picture round `cols` × `rows` cells at `ppu` pixels a unit.
    static plat::Bitmap DrawTutorialFrame(int cols, int rows, float ppu);

    /// The background sprite's authored scale (screen fitting multiplies it for tall screens).
    static constexpr float kBackgroundScale = 1.95375f;

    /// A picture that may be drawn ahead by the worker (internal to GameArt).
    struct AheadPicture;

private:
    struct AheadWorker;
    // Draws `pictures` on `threads` threads of `worker` (started here, unless it runs already).
    static void StartWorker(const std::vector<std::shared_ptr<AheadPicture>>& pictures,
                            std::shared_ptr<AheadWorker>& worker, int threads);
    std::vector<std::shared_ptr<AheadPicture>> m_Ahead;  ///< what DrawFirstScreenAhead draws, in order
    std::shared_ptr<AheadWorker> m_Worker;              ///< joined when the last copy of the art goes
    std::vector<std::shared_ptr<AheadPicture>> m_AheadSmall;  ///< the first screen's small pictures
    std::shared_ptr<AheadWorker> m_SmallWorker;               ///< as m_Worker
    std::vector<std::shared_ptr<AheadPicture>> m_Effects;  ///< what DrawEffectsAhead draws, in order
    std::shared_ptr<AheadWorker> m_EffectsWorker;          ///< as m_Worker
    std::map<std::pair<int, int>, eng::SpriteRef> m_TutorialFrames;  ///< by (cols, rows)
};

}  // namespace qm
