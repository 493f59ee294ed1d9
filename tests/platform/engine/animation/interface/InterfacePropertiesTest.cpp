/*
 * Checks that the properties of interface components can be animated by name once they have been
 * registered. One animator on the canvas drives a panel below it through five tracks, and halfway
 * through the state each component must hold the midpoint of its two keys.
 */
#include "platform/engine/animation/interface/InterfaceProperties.h"

#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "platform/engine/ui/InterfaceRect.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class InterfacePropertiesTest : public testing_support::EngineTest {};

TEST_F(InterfacePropertiesTest, TracksDriveRectImageAndGroupProperties) {
    // Registration comes before the controller is set, because that is when tracks look up the
    // properties they name.
    InterfaceProperties::Register();
    SceneObject* canvas = SceneObject::Create("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* panel = SceneObject::Create("Panel", &canvas->transform());
    auto* rect = panel->AddComponent<InterfaceRect>();
    auto* image = panel->AddComponent<Image>();
    auto* group = panel->AddComponent<InterfaceGroup>();
    AnimatorControllerBuilder b;
    // The Graphic track reaches the Image on the panel and changes the alpha of its colour. The
    // group's alpha is a separate value and runs the other way, from 1 to 0.
    b.State("Show", 1.f)
        .Track("Panel", "InterfaceRect", "anchoredPosition", {{0, 0, -100}, {1, 0, 0}})
        .Track("Panel", "InterfaceRect", "sizeDelta", {{0, 10, 10}, {1, 30, 50}})
        .Track("Panel", "Graphic", "alpha", {{0, 0}, {1, 1}})
        .Track("Panel", "Image", "fillAmount", {{0, 0}, {1, 1}})
        .Track("Panel", "InterfaceGroup", "alpha", {{0, 1}, {1, 0}});
    auto controller = b.Build();
    ASSERT_TRUE(controller);
    canvas->AddComponent<Animator>()->SetController(controller);
    // Half of the one-second state: y goes from -100 to 0 and stands at -50, the width from 10 to
    // 30 at 20, and the height from 10 to 50 at 30.
    Advance(0.5f);
    EXPECT_NEAR(rect->anchoredPosition().y, -50.f, 0.1f);
    EXPECT_NEAR(rect->sizeDelta().x, 20.f, 0.05f);
    EXPECT_NEAR(rect->sizeDelta().y, 30.f, 0.1f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-3f);
}

}  // namespace
