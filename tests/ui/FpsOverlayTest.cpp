// The --fps overlay: one small line in the top-left corner, above every popup.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "ui/FpsOverlay.h"

namespace qmtest {

TEST(FpsOverlay, ShowsTheCountInTheTopLeftCornerAboveEverything) {
    Game g;
    qm::FpsOverlay* overlay = qm::FpsOverlay::Attach(g.scene());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Shown(), "-- fps") << "nothing counted yet";
    overlay->SetFramesPerSecond(58);
    EXPECT_EQ(overlay->Shown(), "58 fps");
    overlay->SetFramesPerSecond(0);
    EXPECT_EQ(overlay->Shown(), "0 fps");
    g.Frames(1);

    eng::GameObject* text = g.scene().Find("FpsText");
    ASSERT_NE(text, nullptr);
    const eng::Canvas* canvas = nullptr;
    const eng::UIBox box = eng::ResolveUIBox(*text, &canvas);
    ASSERT_NE(canvas, nullptr);
    // At 540 × 960 a canvas unit is half a pixel: the 220 × 44 line starts 16 units from the left
    // edge and 8 from the top, so it covers pixels (8..118, 4..26).
    const eng::Vec2 topLeft = canvas->CanvasToScreen({box.center.x - box.size.x / 2, box.center.y + box.size.y / 2});
    EXPECT_NEAR(topLeft.x, 8, 0.5);
    EXPECT_NEAR(topLeft.y, 4, 0.5);
    for (const eng::Canvas* other : {g.app->context().playCanvas})
        EXPECT_GT(canvas->sortingOrder, other->sortingOrder);
}

}  // namespace qmtest
