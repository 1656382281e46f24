#pragma once
// The page around the game: the canvas's size, the player's input, the back button, visibility.
#include <string>
#include <vector>

#include "platform/InputEvent.h"

namespace plat::web {

/// Start-up choices read from the page's address (?control&seed=7&size=540x960...).
struct PageOptions {
    bool control = false;        ///< "control": time moves only through the automation interface
    unsigned long long seed = 1; ///< "seed"
    int width = 540, height = 960;  ///< "size" (control mode: the output pixels)
    bool sizeGiven = false;      ///< a valid "size" was in the address
    std::string clock;           ///< "clock": YYYY-MM-DDTHH:MM:SS (control mode's wall clock)
    std::string dataDir = "/quillmere";  ///< "data": the data folder's name in the storage
    std::string ads = "fill";    ///< "ads": the simulated network's profile
};

/// Connects the page to the game. Install() makes the canvas full-screen and portrait (the
/// window's height, at most 9:16 wide, centred) at the device-pixel ratio (at most 2), stops scrolling,
/// zooming, text selection and the context menu on it, and starts listening. Events are queued
/// by the page and taken by Poll() once a frame:
/// - pointer: the primary pointer (left mouse button, or the first finger of a touch) in output
///   pixels; mouse moves without a button are sent too;
/// - keys: Escape is "escape", the browser's back button and the Back key are "back" (a
///   history entry is pushed at the first touch or key and again after each back, so the page
///   stays), and "1" "2" "3", arrows, Enter, Space, R, Tab as in keyboard play;
/// - the page hidden / shown: Focus false + Pause true / Pause false + Focus true, and window
///   blur / focus: Focus; a Resize with the new output size when the window or ratio changes.
/// In control mode the page sends no pointer, key, focus or pause events of its own: scripts
/// drive the game. Its canvas fills the page as in play (so a script sees what a player sees),
/// unless the address gives a "size" or a script resizes the output (FixOutputSize): then the
/// canvas keeps that output size, shown scaled to fit.
class WebPage {
public:
    /// The options from the page's address; bad values keep their defaults.
    static PageOptions ReadOptions();
    /// Sets the canvas up and starts listening. Call once, before the renderer reads the size.
    static void Install(const std::string& canvasId, const PageOptions& options);
    /// From now on the canvas keeps this output size in pixels (shown scaled to fit the page)
    /// instead of following the page; the caller resizes the renderer. Sizes below 1 are ignored.
    static void FixOutputSize(int width, int height);
    /// Takes the events queued since the last call, in order.
    static std::vector<InputEvent> Poll();
    /// Tells the page that the game has ended (the quit button): shows the "tap to play again"
    /// cover and lets the back button leave.
    static void ShowEnded();
    /// Output pixels per CSS pixel now (the device-pixel ratio, capped as the canvas is; in
    /// control mode with a fixed size, the canvas's own scale).
    static double PixelRatio();
    /// Hands one frame's work time (milliseconds) to the page's frame statistics.
    static void RecordFrameTime(double milliseconds, bool drew);
};

}  // namespace plat::web
