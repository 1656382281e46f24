#pragma once
// The interface's palette, shared by the popups, panels, buttons and the quest panel.
#include "engine/Math.h"

namespace qm {
namespace color {
inline const eng::Color kPanel = eng::Hex(0x222B4D);
inline const eng::Color kPanelEdge = eng::Hex(0x2C3761);
inline const eng::Color kCard = eng::Hex(0x2A3459);
inline const eng::Color kCardEdge = eng::Hex(0x36427A);
inline const eng::Color kWell = eng::Hex(0x141A33);
inline const eng::Color kMain = eng::Hex(0x3FC47A);
inline const eng::Color kSecondary = eng::Hex(0x3A4677);
inline const eng::Color kDanger = eng::Hex(0xE0565B);
inline const eng::Color kText = eng::Hex(0xFFFFFF);
inline const eng::Color kTextSecondary = eng::Hex(0xA9B3D6);
inline const eng::Color kGold = eng::Hex(0xFFD45C);
inline const eng::Color kStar = eng::Hex(0xFFF4C2);
}  // namespace color
}  // namespace qm
