/*
 * Covers the link between named component properties and the tracks that animate them. A component
 * type registers a getter and a setter under a component and property name, and binding those
 * names on an object gives a handle that reads and writes the live component. The tests use such a
 * handle directly and then let an animator drive properties through tracks, including the cases
 * where the component or the target object does not exist.
 */
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorControllerBuilder.h"
#include "platform/engine/animation/PropertyBindings.h"

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Stands for an interface component with a fill and a colour.
class Gauge : public Component {
public:
    float fillAmount = 0;
    Color color{1, 1, 1, 1};
};

// The number after the names is how many values the property has. Getter and setter must agree on
// it and on the order, here r, g, b, a, and a track's keys must supply as many values after the
// time.
void RegisterGauge() {
    PropertyBindings::Register<Gauge>(
        "Gauge", "fillAmount", 1, [](const Gauge& g) { return PropertyValue{g.fillAmount}; },
        [](Gauge& g, const PropertyValue& v) { g.fillAmount = v[0]; });
    PropertyBindings::Register<Gauge>(
        "Gauge", "color", 4, [](const Gauge& g) { return PropertyValue{g.color.r, g.color.g, g.color.b, g.color.a}; },
        [](Gauge& g, const PropertyValue& v) { g.color = Color(v[0], v[1], v[2], v[3]); });
}

class PropertyBindingsTest : public testing_support::EngineTest {};

TEST_F(PropertyBindingsTest, BindsRegisteredComponentPropertyAndGoesEmptyWhenItIsDestroyed) {
    RegisterGauge();
    SceneObject* o = SceneObject::Create("gauge");
    EXPECT_FALSE(PropertyBindings::Bind(*o, "Gauge", "fillAmount"));  // no such component yet
    auto* gauge = o->AddComponent<Gauge>();
    BoundProperty fill = PropertyBindings::Bind(*o, "Gauge", "fillAmount");
    ASSERT_TRUE(fill);
    fill.Set({0.25f});
    EXPECT_EQ(gauge->fillAmount, 0.25f);
    EXPECT_EQ(fill.Get()[0], 0.25f);
    EXPECT_FALSE(PropertyBindings::Bind(*o, "Gauge", "width"));
    // The handle outlives the component and must notice that it is gone. The raw gauge pointer may
    // not be used after this line.
    DestroyImmediate(gauge);
    EXPECT_FALSE(fill);
    fill.Set({1.f});  // no effect, no crash
}

TEST_F(PropertyBindingsTest, TracksDriveInterfacePropertiesWithLinearAndConstantKeys) {
    RegisterGauge();
    AnimatorControllerBuilder b;
    // Linear keys blend, while constant ones hold until the next key is reached: at 0.25 s the
    // colour is still the first, and at 0.75 s, past the key at 0.5 s, it is the second. An active
    // value of 0 switches the object off.
    b.State("Fill", 1.f)
        .Track("Dial", "Gauge", "fillAmount", {{0, 0}, {1, 1}})
        .Track("Dial", "Gauge", "color", {{0, 1, 0, 0, 1}, {0.5f, 0, 1, 0, 0.5f}}, "Constant")
        .Track("Dial", "SceneObject", "active", {{0, 1}, {0.9f, 0}}, "Constant");
    SceneObject* root = SceneObject::Create("meter");
    SceneObject* dial = SceneObject::Create("Dial", &root->transform());
    auto* gauge = dial->AddComponent<Gauge>();
    // The animator sits on the root, so it keeps running when its own track deactivates Dial at
    // 0.9 s, and the fill still reaches 1.
    root->AddComponent<Animator>()->SetController(b.Build());
    Advance(0.25f);
    EXPECT_NEAR(gauge->fillAmount, 0.25f, 1e-3f);
    EXPECT_EQ(gauge->color, Color(1, 0, 0, 1));
    Advance(0.5f);
    EXPECT_NEAR(gauge->fillAmount, 0.75f, 1e-3f);
    EXPECT_EQ(gauge->color, Color(0, 1, 0, 0.5f));
    Advance(0.25f);
    EXPECT_FALSE(dial->activeSelf());
    EXPECT_NEAR(gauge->fillAmount, 1.f, 1e-5f);  // held at the last key
}

TEST_F(PropertyBindingsTest, TrackOnMissingTargetIsWarnedAndSkipped) {
    AnimatorControllerBuilder b;
    // The first track names a child that does not exist. The second has an empty path, which means
    // the animator's own object, and it must work regardless: x is 4 * 0.5 = 2 halfway through.
    b.State("Move", 1.f)
        .Track("Nowhere", "Transform", "localPosition", {{0, 0, 0, 0}, {1, 1, 1, 1}})
        .Track("", "Transform", "localPosition", {{0, 0, 0, 0}, {1, 4, 0, 0}});
    SceneObject* o = SceneObject::Create("mover");
    // Capturing starts before the controller is set, since the warning comes from setting it and
    // not from playing.
    LogCapture log;
    o->AddComponent<Animator>()->SetController(b.Build());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Nowhere', which is missing"));
    Advance(0.5f);
    EXPECT_NEAR(o->transform().localPosition().x, 2.f, 1e-3f);
}

}  // namespace
