#pragma once
// A 5 × 7 pixel font for the balance charts: digits, capitals and a little punctuation, drawn as
// squares of `scale` pixels. Lower-case letters are drawn as capitals; anything else as a space.
#include <string>

#include "scene/Paint.h"

namespace balance {

/// Width in pixels of `text` at `scale` (6 × scale a character, the last column is the gap).
int TextWidth(const std::string& text, int scale);
/// Paints `text` with its top-left corner at (x, y).
void DrawText(qm::Paint& p, const std::string& text, int x, int y, int scale, qm::Paint::Color color);

}  // namespace balance
