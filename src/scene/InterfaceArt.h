#pragma once
// The interface's art: panels, shadows, pill buttons, round toggles and icons.
#include "engine/Math.h"
#include "platform/Types.h"
#include "scene/Palette.h"

namespace qm {

class Paint;

/// Pictures for the popups and buttons, drawn at the pixel size they are shown at. Every size is
/// in bitmap pixels; sizes below 1 are drawn as 1.
namespace iart {

/// The interface's colours (the shared palette).
namespace color = ::qm::color;

/// The icons, drawn as strokes in white (tinted when shown).
enum class Icon { Play, Retry, Gear, Sound, Music, Bell, Star, Share, Video, Close, Crown, Power, Spark, Quest, Chart, Bulb, Calendar, Home };

/// A popup panel's picture for drawing sliced: a rounded rectangle with a faint lighter rim,
/// just large enough for its corners (side 2·ceil(radius) + 4; slice it at ceil(radius) + 1).
plat::Bitmap PanelBody(float radius);
/// The side in pixels of PanelBody(radius).
int PanelBodySide(float radius);
/// The soft shadow of a panel, for drawing sliced: side 2·(ceil(blur + radius) + 2); slice it
/// at ceil(blur + radius) + 1. Drawn over a rect larger than the panel by `blur` on every side.
plat::Bitmap PanelShadow(float radius, float blur);
/// The side in pixels of PanelShadow(radius, blur).
int PanelShadowSide(float radius, float blur);
/// A pill-shaped button face of `base` at its full height `h`, lit a little at the top; just
/// wider than tall (h + 4), for drawing sliced at h / 2 on the left and right.
plat::Bitmap Pill(int h, eng::Color base);
/// A plain rounded rectangle of one colour, w × h pixels (bars, tracks, wells).
plat::Bitmap RoundRect(int w, int h, float radius, eng::Color c);
/// Draws an icon into the square `box` with strokes of `stroke` pixels.
void DrawIcon(Paint& p, Icon icon, plat::RectF box, float stroke, eng::Color c);
/// An icon alone on a transparent square of `size` pixels.
plat::Bitmap IconBitmap(Icon icon, int size, float stroke, eng::Color c);
/// A round setting toggle of diameter `d`: the icon on a disc, struck through and dimmed when off.
plat::Bitmap Toggle(Icon icon, bool on, int d, float stroke);
/// A star shape filled with `c` (rating and decoration), with a soft glow when `glow`.
plat::Bitmap StarBitmap(int size, eng::Color c, bool glow);
/// A crown filled with gold (the best score's mark).
plat::Bitmap CrownBitmap(int size);
/// A ring with a bright arc (the waiting spinner, turned while shown).
plat::Bitmap Spinner(int d, float stroke);
/// The magic block: a deep violet rounded block with a white spark.
plat::Bitmap MagicBlock(int size);
/// A chart bar w × h pixels of `c`, rounded at the top; striped with darker diagonals when
/// `striped` (the colour-blind look of a marked bar).
plat::Bitmap Bar(int w, int h, eng::Color c, bool striped);
/// A soft round light of `c` fading to nothing at the edge.
plat::Bitmap GlowBitmap(int size, eng::Color c);

}  // namespace iart
}  // namespace qm
