/*
 * Drives position, rotation and scale of scene objects and reads the transform back after whole
 * frames. A tweener here sits on the object that it moves, so the fixture's AddTweener is replaced
 * by one that takes the object. Moving parents show the difference between local and world
 * position: a world-space play has to override, at the end of the frame, what the parent's update
 * did to the child.
 */
#include "app/tween/TransformTweeners.h"
#include "tests/app/tween/PropertyTweenerTest.h"

#include <functional>

using namespace engine;
using app::PositionTweener;
using app::RotationTweener;
using app::ScaleTweener;
using app::TweenState;

namespace {

constexpr float kFrame = 0.25f;

// Moves its object by `step` in every frame's update.
class Mover : public Component {
public:
    Vector3 step{0, 0, 0};
    // Runs in the update phase, so the parent has already moved when tweeners write their value at
    // the end of the frame.
    void OnFrame() override { transform().SetLocalPosition(transform().localPosition() + step); }
};

class TransformTweenersTest : public testing_support::PropertyTweenerTest {
protected:
    // A counted tweener on `object` from `from` to `to`; `more` sets the rest.
    template <typename T>
    T* AddTweener(SceneObject* object, Vector3 from, Vector3 to,
                  std::function<void(T&)> more = {}) {
        return CountFinishes(object->AddConfigured<T>([&](T& c) {
            c.from = from;
            c.to = to;
            if (more) more(c);
        }));
    }
};

TEST_F(TransformTweenersTest, ScaleAlreadyAtTargetEndsAtOnceWithoutFinishing) {
    SceneObject* object = SceneObject::Create("scaled");
    // A new object has scale one, which is the target already, so zero is never applied.
    ScaleTweener* scale = AddTweener<ScaleTweener>(object, Vec3::zero, Vec3::one);
    scale->PlayForward();
    EXPECT_EQ(object->transform().localScale(), Vec3::one);
    EXPECT_EQ(scale->GetState(), TweenState::Inactive);
    Steps(6, kFrame);
    EXPECT_EQ(object->transform().localScale(), Vec3::one);
    EXPECT_EQ(finished_, 0);
}

TEST_F(TransformTweenersTest, ScalePlayedBackwardShrinksFromOneToZeroOverTheDuration) {
    SceneObject* object = SceneObject::Create("scaled");
    ScaleTweener* scale = AddTweener<ScaleTweener>(object, Vec3::zero, Vec3::one);
    Step(kFrame);
    scale->PlayBackward();
    EXPECT_EQ(object->transform().localScale(), Vec3::one);
    // Scale one is the start of a backward play; each quarter second takes off 0.25 and the fourth
    // frame finishes.
    for (float expected : {0.75f, 0.5f, 0.25f}) {
        Step(kFrame);
        EXPECT_FLOAT_EQ(object->transform().localScale().x, expected);
    }
    EXPECT_EQ(finished_, 0);
    Step(kFrame);
    EXPECT_EQ(object->transform().localScale(), Vec3::zero);
    EXPECT_EQ(finished_, 1);
}

TEST_F(TransformTweenersTest, ScaleWithinVectorToleranceOfTheTargetCountsAsThere) {
    SceneObject* object = SceneObject::Create("scaled");
    object->transform().SetLocalScale({1, 1, 1.000001f});
    AddTweener<ScaleTweener>(object, Vec3::zero, Vec3::one)->PlayForward();
    EXPECT_EQ(object->transform().localScale(), Vec3::one);

    // A hundredth is beyond the tolerance, so the play starts and sets the scale to zero in the
    // call.
    object->transform().SetLocalScale({1, 1, 1.01f});
    ScaleTweener* far = AddTweener<ScaleTweener>(object, Vec3::zero, Vec3::one);
    far->PlayForward();
    EXPECT_EQ(object->transform().localScale(), Vec3::zero);
    EXPECT_TRUE(far->isPlaying());
}

TEST_F(TransformTweenersTest, WorldPositionHoldsItsCourseWhileTheParentMoves) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->AddComponent<Mover>()->step = {0, 5, 0};
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    PositionTweener* move = AddTweener<PositionTweener>(
        child, Vec3::zero, {8, 0, 0}, [](PositionTweener& p) { p.worldPosition = true; });
    Step(kFrame);
    move->PlayForward();
    for (float x : {2.f, 4.f, 6.f, 8.f}) {
        Step(kFrame);
        // The parent climbs 5 in each frame, so a value written before its update would show a y
        // of 5 here instead of 0.
        EXPECT_TRUE(Math::ApproxEqual(child->transform().position(), Vector3(x, 0, 0)))
            << child->transform().position().y;
    }
    EXPECT_EQ(finished_, 1);
    // One frame before the play and four during it, at 5 each.
    EXPECT_FLOAT_EQ(parent->transform().position().y, 25.f);
}

TEST_F(TransformTweenersTest, LocalPositionMovesWithTheParent) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->AddComponent<Mover>()->step = {0, 5, 0};
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    PositionTweener* move = AddTweener<PositionTweener>(child, Vec3::zero, {8, 0, 0});
    Step(kFrame);
    move->PlayForward();
    Steps(2, kFrame);
    EXPECT_TRUE(Math::ApproxEqual(child->transform().localPosition(), Vector3(4, 0, 0)));
    // The local position is half of 8, and three frames of 5 from the parent are added on top.
    EXPECT_TRUE(Math::ApproxEqual(child->transform().position(), Vector3(4, 15, 0)));
}

TEST_F(TransformTweenersTest, RotationDrivesLocalEulerAngles) {
    SceneObject* object = SceneObject::Create("turned");
    RotationTweener* turn = AddTweener<RotationTweener>(object, Vec3::zero, {0, 90, 0});
    Step(kFrame);
    turn->PlayForward();
    Steps(2, kFrame);
    // Compared as rotations, since different sets of Euler angles can describe the same one.
    EXPECT_TRUE(Math::ApproxEqual(object->transform().localRotation(), Math::Euler(0, 45, 0)));
    Steps(2, kFrame);
    EXPECT_TRUE(Math::ApproxEqual(object->transform().localRotation(), Math::Euler(0, 90, 0)));
    EXPECT_EQ(finished_, 1);
}

}  // namespace
