#pragma once
// Reads a PNG written by the game (for checks at known pixels).
#include <optional>
#include <string>

#include "platform/Types.h"

namespace qmtest {

/// The picture at `path`, RGBA, or nullopt.
std::optional<plat::Bitmap> LoadPng(const std::string& path);
/// Channel-wise largest difference between a pixel and an 0xRRGGBB colour.
int ColorDistance(const plat::Bitmap& b, int x, int y, unsigned rgb);

}  // namespace qmtest
