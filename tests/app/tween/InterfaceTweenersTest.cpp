/*
 * Runs the interface tweeners against real components and checks the property that each one
 * writes. Tweeners sit on objects of their own and point at their target, and the fixture adds up
 * natural finishes in finished_. The count separates a play that ran its course from one that
 * found its target value already in place, since the latter ends inside the call and raises no
 * finish.
 */
#include "app/tween/InterfaceTweeners.h"
#include "tests/app/tween/PropertyTweenerTest.h"

#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 0.25f;

class InterfaceTweenersTest : public testing_support::PropertyTweenerTest {};

TEST_F(InterfaceTweenersTest, EachTweenerDrivesItsInterfaceProperty) {
    SceneObject* panel = SceneObject::Create("panel");
    auto* rect = panel->AddComponent<InterfaceRect>();
    auto* group = panel->AddComponent<InterfaceGroup>();
    auto* image = SceneObject::Create("image", &panel->transform())->AddComponent<Image>();
    auto* raw = SceneObject::Create("raw", &panel->transform())->AddComponent<RawImage>();
    auto* label = SceneObject::Create("label", &panel->transform())->AddComponent<Text>();
    auto* rich = SceneObject::Create("rich", &panel->transform())->AddComponent<platform::Label>();
    const Color red(1, 0, 0, 1);

    std::vector<app::Tweener<float>*> floats = {
        AddTweener<app::CanvasGroupColourTween>([&](auto& t) {
            t.from = 1;
            t.to = 0.5f;
            t.canvasGroup = group;
        }),
        AddTweener<app::ImageFillTweener>([&](auto& t) {
            t.from = 1;
            t.to = 0.25f;
            t.image = image;
        }),
    };
    std::vector<app::Tweener<Vector2>*> vectors = {
        AddTweener<app::RectPositionTweener>([&](auto& t) {
            t.to = Vector2(40, -20);
            t.rectTransform = rect;
        }),
        AddTweener<app::RectDeltaSizeTweener>([&](auto& t) {
            t.from = Vector2(100, 100);
            t.to = Vector2(300, 50);
            t.rectTransform = rect;
        }),
    };
    std::vector<app::Tweener<Color>*> colours = {
        AddTweener<app::ImageColourTweener>([&](auto& t) {
            t.from = Color::White();
            t.to = red;
            t.image = image;
        }),
        AddTweener<app::RawImageColourTweener>([&](auto& t) {
            t.from = Color::White();
            t.to = red;
            t.image = raw;
        }),
        AddTweener<app::TextColourTween>([&](auto& t) {
            t.from = Color::White();
            t.to = red;
            t.text = label;
        }),
        AddTweener<app::RichTextColourTweener>([&](auto& t) {
            t.from = Color::White();
            t.to = red;
            t.text = rich;
        }),
    };
    // A frame runs first so that the plays count a quarter second from the call on; started before
    // any frame, they would be one step behind.
    Step(kFrame);
    for (auto* t : floats) t->PlayForward();
    for (auto* t : vectors) t->PlayForward();
    for (auto* t : colours) t->PlayForward();
    Steps(2, kFrame);
    // Two of four frames are done: 1 to 0.5 stands at 0.75, and 1 to 0.25 at 0.625.
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.625f);
    Steps(3, kFrame);
    // Two floats, two vectors and four colours; the fifth frame is a spare one and adds no second
    // finish.
    EXPECT_EQ(finished_, 8);
    EXPECT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_TRUE(Math::ApproxEqual(rect->anchoredPosition(), Vector2(40, -20)));
    EXPECT_EQ(rect->sizeDelta(), Vector2(300, 50));
    EXPECT_EQ(image->color, red);
    EXPECT_EQ(raw->color, red);
    EXPECT_EQ(label->color, red);
    EXPECT_EQ(rich->color, red);
}

TEST_F(InterfaceTweenersTest, ColourWithinToleranceOfTheTargetEndsAtOnce) {
    auto* image = SceneObject::Create("image")->AddComponent<Image>();
    // Off by about a millionth, which is a different float from 1 yet counts as there.
    image->color = Color(1, 0, 0, 1.000001f);
    auto* tint = AddTweener<app::ImageColourTweener>([&](auto& t) {
        t.to = Color(1, 0, 0, 1);
        t.image = image;
    });
    tint->PlayForward();
    EXPECT_FALSE(tint->isPlaying());
    // Ending at once still writes the exact target, so the small excess is gone.
    EXPECT_EQ(image->color.a, 1.f);
    EXPECT_EQ(finished_, 0);
}

TEST_F(InterfaceTweenersTest, GroupAlphaPlayedBackwardFromTheStartStaysThere) {
    auto* group = SceneObject::Create("group")->AddComponent<InterfaceGroup>();
    // The alpha already stands at from, where a backward play ends.
    group->SetAlpha(0);
    auto* fade = AddTweener<app::CanvasGroupColourTween>([&](auto& t) {
        t.from = 0;
        t.to = 1;
        t.canvasGroup = group;
    });
    fade->PlayBackward();
    Steps(5, kFrame);
    EXPECT_EQ(group->alpha(), 0.f);
    // A play that had run would also end at 0, so the count is what tells the two apart.
    EXPECT_EQ(finished_, 0);
}

}  // namespace
