/*
 * Exercises single tweens and delayed calls in a Tweens world. Each test makes its own world,
 * starts tweens on local variables or on a Property, and moves time on with Step, whose default
 * frame is a quarter second, so a one-second tween takes four steps. The checks cover values and
 * writes, lookup by identifier and target, and the ways a tween can end. Many of them call back
 * into the world from a getter, setter, target check or completion callback, since a tween may be
 * ended or changed while it is being advanced.
 */
#include "platform/engine/Object.h"
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using tween::Ease;
using tween::Sequence;
using tween::Tween;
using tween::Tweens;

constexpr float kFrame = 0.25f;

// A float property reached only through a getter/setter pair, recording every write.
struct Property {
    float value = 0.0f;
    // Keeps the history because the last value alone would not reveal a write too many or one made
    // after the tween ended.
    std::vector<float> writes;
    tween::Getter<float> Get() {
        // Both functions capture this, so a Property must stay where it is and outlive the tween,
        // unless the tween has a target that ends it first.
        return [this] { return value; };
    }
    tween::Setter<float> Set() {
        return [this](const float& v) {
            value = v;
            writes.push_back(v);
        };
    }
};

// Takes scaled and unscaled time separately, so a test can stop the one and let the other run.
void Step(Tweens& tweens, int frames, float scaled = kFrame, float unscaled = kFrame) {
    for (int i = 0; i < frames; ++i) tweens.Update(scaled, unscaled);
}

TEST(Tweens, FloatTweenStartsFromTheCurrentValueAndEndsExactlyAtTheEnd) {
    Tweens tweens;
    Property p;
    p.value = 2.0f;
    bool completed = false;
    tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Step(tweens, 4);
    // From 2 to 10 in four linear steps adds 2 each time. The start value is read but not written
    // back, so the first write is already 4.
    EXPECT_EQ(p.writes, (std::vector<float>{4.0f, 6.0f, 8.0f, 10.0f}));
    EXPECT_TRUE(completed);
    Step(tweens, 1);
    EXPECT_EQ(p.writes.size(), 4u);  // ended: no more writes
}

TEST(Tweens, EaseShapesTheValuesBetweenTheEnds) {
    Tweens tweens;
    float value = 0.0f;
    // The curve gives 2 * 0.25 * 0.25 = 0.125 at a quarter and mirrors it to 1 - 0.125 = 0.875 at
    // three quarters.
    tweens.To(value, 1.0f, 1.0f).SetEase(Ease::InOutQuad);
    Step(tweens, 1);
    EXPECT_FLOAT_EQ(value, 0.125f);
    Step(tweens, 2);
    EXPECT_FLOAT_EQ(value, 0.875f);
}

TEST(Tweens, DefaultEaseAppliesToNewTweens) {
    Tweens tweens;
    EXPECT_EQ(tweens.DefaultEase(), Ease::OutQuad);
    tweens.SetDefaultEase(Ease::InQuad);
    float value = 0.0f;
    tweens.To(value, 1.0f, 1.0f);
    // Halfway, InQuad gives 0.25 where the original default OutQuad would give 0.75, so the value
    // tells which of them was used.
    Step(tweens, 2);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST(Tweens, VectorColourAndRotationTweensBlendEveryComponent) {
    Tweens tweens;
    glm::vec3 position(0.0f);
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    tweens.To(position, glm::vec3(4.0f, -4.0f, 8.0f), 1.0f).SetEase(Ease::Linear);
    tweens.To(colour, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), 1.0f).SetEase(Ease::Linear);
    tweens.To(rotation, quarterTurn, 1.0f).SetEase(Ease::Linear);
    Step(tweens, 2);
    // Halves of these numbers are exact in a float, so equality is fair here. The angle below goes
    // through trigonometry and needs a tolerance.
    EXPECT_EQ(position, glm::vec3(2.0f, -2.0f, 4.0f));
    EXPECT_EQ(colour, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3f);
    Step(tweens, 2);
    // Exact equality: the last step must give the end rotation itself, not a blend that comes
    // close to it.
    EXPECT_EQ(rotation, quarterTurn);
}

TEST(Tweens, RelativeTweenMovesByTheEndValueFromTheStart) {
    Tweens tweens;
    glm::vec3 euler(0.0f, 0.0f, 30.0f);
    tweens.To(euler, glm::vec3(0.0f, 0.0f, 180.0f), 1.0f).SetRelative();
    Step(tweens, 4);
    // The end value is an amount to add: 30 + 180 = 210. The sum is kept as it is and not wrapped
    // into -180 to 180.
    EXPECT_EQ(euler, glm::vec3(0.0f, 0.0f, 210.0f));
}

TEST(Tweens, KillWithoutCompleteStopsWhereItIsAndSkipsTheCallback) {
    Tweens tweens;
    Property p;
    int completions = 0;
    tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetEase(Ease::Linear).SetId("fade").OnComplete([&] {
        ++completions;
    });
    Step(tweens, 1);
    // Kill returns the number of tweens it ended. Without its second argument it writes nothing
    // more, so the value stays at a quarter of 10.
    EXPECT_EQ(tweens.Kill("fade"), 1);
    EXPECT_EQ(p.value, 2.5f);
    Step(tweens, 4);
    EXPECT_EQ(p.value, 2.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweens.IsTweening("fade"));
}

TEST(Tweens, KillWithCompleteJumpsToTheEndAndRunsTheCallbackOnce) {
    Tweens tweens;
    Property p;
    int completions = 0;
    tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetId("fade").OnComplete([&] { ++completions; });
    Step(tweens, 1);
    EXPECT_EQ(tweens.Kill("fade", true), 1);
    EXPECT_EQ(p.value, 10.0f);
    // The callback has run by the time Kill returns; the steps after it must not run it again.
    EXPECT_EQ(completions, 1);
    Step(tweens, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(p.value, 10.0f);
}

TEST(Tweens, CompleteBeforeTheFirstStepReadsTheStartAndAppliesTheEnd) {
    Tweens tweens;
    float value = 1.0f;
    Tween t = tweens.To(value, 3.0f, 1.0f).SetRelative();
    // No step has run, so the start has not been read yet. Complete must read the 1 first, or the
    // relative end of 1 + 3 could not be worked out.
    t.Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, ObjectIdentifierMatchesTaggedTweensAndTweensTargetingTheObject) {
    Tweens tweens;
    auto owner = std::make_shared<int>(0);
    float a = 0.0f, b = 0.0f, c = 0.0f;
    tweens.To(a, 1.0f, 1.0f).SetId(owner.get());
    tweens.To(b, 1.0f, 1.0f).SetTarget(owner);
    tweens.To(c, 1.0f, 1.0f).SetId("other");
    EXPECT_TRUE(tweens.IsTweening(owner.get()));
    // One tween matches by its tag and the other by its target, which makes 2. The tween tagged
    // with a text is left alone.
    EXPECT_EQ(tweens.Kill(owner.get()), 2);
    EXPECT_FALSE(tweens.IsTweening(owner.get()));
    EXPECT_TRUE(tweens.IsTweening("other"));
}

// Tagging a tween with the object it targets, in either order and then changing one of
// the two, leaves it found by exactly its tag and its target, once each; for targets owned
// through shared_ptr and for engine objects, which a start lists the short way.
TEST(Tweens, TweenTaggedWithItsOwnTargetIsFoundByItsTagAndTargetAsTheyChange) {
    auto ownedP = std::make_shared<int>(0);
    auto ownedQ = std::make_shared<int>(1);
    engine::Object objectP, objectQ;
    // Runs the whole table twice, first with objects held by shared_ptr and then with engine
    // objects.
    for (const bool engineObjects : {false, true}) {
        const void* p = engineObjects ? static_cast<const void*>(&objectP) : ownedP.get();
        const void* q = engineObjects ? static_cast<const void*>(&objectQ) : ownedQ.get();
        // Turns a bare address back into a target of the kind in use. An address other than p
        // stands for q.
        auto target = [&](const void* which) {
            if (engineObjects) return tween::TweenTarget(which == p ? objectP : objectQ);
            return tween::TweenTarget(which == p ? ownedP : ownedQ);
        };
        struct Case {
            const char* name;
            std::function<void(Tween&)> set;
            // Identifiers that must reach the tween once set has run, while those in missing must
            // not. A tag replaced by another belongs in missing, unless the target still answers
            // to it.
            std::vector<tween::TweenId> finding;
            std::vector<tween::TweenId> missing;
        };
        const std::vector<Case> cases = {
            {"tag then target", [&](Tween& t) { t.SetId(p).SetTarget(target(p)); }, {p}, {q}},
            {"target then tag", [&](Tween& t) { t.SetTarget(target(p)).SetId(p); }, {p}, {q}},
            {"tag then another target", [&](Tween& t) { t.SetId(q).SetTarget(target(p)); }, {p, q}, {"x"}},
            {"retagged with a text", [&](Tween& t) { t.SetId(p).SetTarget(target(p)).SetId("x"); }, {p, "x"}, {q}},
            {"retargeted", [&](Tween& t) { t.SetTarget(target(p)).SetId(p).SetTarget(target(q)); }, {p, q}, {"x"}},
            {"tagged with the target later", [&](Tween& t) { t.SetId(q).SetTarget(target(p)).SetId(p); }, {p}, {q}},
            {"tagged again", [&](Tween& t) { t.SetId(p).SetTarget(target(p)).SetId(p); }, {p}, {q}},
            {"text then a target", [&](Tween& t) { t.SetId("x").SetTarget(target(p)); }, {p, "x"}, {q}},
            {"text retagged with an object", [&](Tween& t) { t.SetId("x").SetTarget(target(p)).SetId(q); },
             {p, q}, {"x"}},
            {"text retagged with another", [&](Tween& t) { t.SetId("x").SetId("y"); }, {"y"}, {"x", q}},
        };
        for (const Case& c : cases) {
            for (const tween::TweenId& id : c.finding) {
                // Each identifier gets a fresh world, because the Kill below ends the tween that
                // the next identifier has to find.
                Tweens tweens;
                float value = 0.0f, other = 0.0f;
                Tween t = tweens.To(value, 1.0f, 1.0f);
                c.set(t);
                tweens.To(other, 1.0f, 1.0f).SetTarget(target(p));  // found by p through its target only
                // The second tween also targets p, so p reaches both tweens and anything else just
                // the first. A tween listed under p by both tag and target must still count once,
                // or the result would be 3.
                const int expected = id == tween::TweenId(p) ? 2 : 1;
                for (const tween::TweenId& miss : c.missing)
                    EXPECT_FALSE(tweens.IsTweening(miss)) << c.name << engineObjects;
                EXPECT_TRUE(tweens.IsTweening(id)) << c.name << engineObjects;
                EXPECT_EQ(tweens.Kill(id), expected) << c.name << engineObjects;
                EXPECT_FALSE(t.IsActive()) << c.name << engineObjects;
                Step(tweens, 1);
                // After a step nothing may be left under the identifier; a leftover entry would be
                // counted here.
                EXPECT_EQ(tweens.Kill(id), 0) << c.name << engineObjects;
                // The second tween is gone if the identifier was p and must have survived
                // otherwise.
                EXPECT_EQ(tweens.IsTweening(p), expected == 1) << c.name << engineObjects;
            }
        }
    }
}

// Getters and setters of every kind callers pass: their own lambdas, function wrappers,
// plain functions, an empty wrapper (nothing read or written); mixed in one world.
float g_plain = 0.0f;
// A plain function cannot capture, so this pair shares a global. The test sets it to 2 at the
// start and does not rely on its initial value.
float ReadPlain() { return g_plain; }
void WritePlain(const float& v) { g_plain = v; }

TEST(Tweens, GettersAndSettersOfEveryKindTweenSideBySide) {
    Tweens tweens;
    tweens.SetDefaultEase(Ease::Linear);
    g_plain = 2.0f;
    float byLambda = 0.0f, byFunction = 0.0f, mixed = 0.0f;
    tweens.To<float>([&] { return byLambda; }, [&](const float& v) { byLambda = v; }, 1.0f, 1.0f);
    tweens.To<float>(std::function<float()>([&] { return byFunction; }),
                     std::function<void(const float&)>([&](const float& v) { byFunction = v; }), 1.0f, 1.0f);
    tweens.To<float>(&ReadPlain, &WritePlain, 4.0f, 1.0f);
    tweens.To<float>([&] { return mixed; }, tween::Setter<float>([&](const float& v) { mixed = v; }), 1.0f, 1.0f);
    bool ended = false;
    // Calling an empty std::function throws, so the tween has to skip both wrappers, yet still run
    // for its time and complete.
    tweens.To<float>(std::function<float()>(), std::function<void(const float&)>(), 1.0f, 1.0f)
        .OnComplete([&] { ended = true; });
    Step(tweens, 2);
    EXPECT_FLOAT_EQ(byLambda, 0.5f);
    EXPECT_FLOAT_EQ(byFunction, 0.5f);
    EXPECT_FLOAT_EQ(g_plain, 3.0f);
    EXPECT_FLOAT_EQ(mixed, 0.5f);
    Step(tweens, 2);
    EXPECT_EQ(byLambda, 1.0f);
    EXPECT_EQ(byFunction, 1.0f);
    EXPECT_EQ(g_plain, 4.0f);
    EXPECT_EQ(mixed, 1.0f);
    EXPECT_TRUE(ended);
}

TEST(Tweens, TextIdentifiersOnlyMatchTheSameText) {
    Tweens tweens;
    float a = 0.0f, b = 0.0f;
    tweens.To(a, 1.0f, 1.0f).SetId("thumbAscaleTween");
    tweens.To(b, 1.0f, 1.0f).SetId("thumbBscaleTween");
    EXPECT_EQ(tweens.Kill("thumbAscaleTween", true), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(tweens.IsTweening("thumbBscaleTween"));
    // A default-made identifier matches none of the tweens, rather than standing for any of them.
    EXPECT_FALSE(tweens.IsTweening(tween::TweenId{}));
}

TEST(Tweens, PausedTweenHoldsItsTimeAndStillCountsAsTweening) {
    Tweens tweens;
    float value = 0.0f;
    Tween t = tweens.To(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("p");
    Step(tweens, 1);
    t.Pause();
    // Three steps of pause must not be made up for later: after Play one step leads from 0.25 to
    // 0.5.
    Step(tweens, 3);
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(tweens.IsTweening("p"));
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(tweens, 1);
    EXPECT_EQ(value, 0.5f);
}

TEST(Tweens, TweenWhoseTargetIsDestroyedEndsQuietly) {
    Tweens tweens;
    auto target = std::make_shared<Property>();
    int completions = 0;
    // The setter holds a bare pointer into the target, so the tween has to check the target before
    // it writes. SetTarget must also not keep the object alive, or the reset below would destroy
    // nothing.
    Tween t = tweens.To(target->Get(), target->Set(), 10.0f, 1.0f)
                  .SetTarget(target)
                  .OnComplete([&] { ++completions; });
    Step(tweens, 1);
    Property* raw = target.get();
    const std::size_t writes = raw->writes.size();
    EXPECT_EQ(writes, 1u);
    target.reset();  // the setter would now write to a destroyed object
    Step(tweens, 5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 0);
}

// A check that gives its own tween another target runs to its end on its own captures.
TEST(Tweens, TargetCheckThatRetargetsItsOwnTweenRunsWholeAndTheNewCheckTakesOver) {
    Tweens tweens;
    float value = 0.0f;
    int dummy = 0;
    Tween t;
    auto calls = std::make_shared<int>(0);
    // Reads calls after SetTarget has replaced this check, so the old callable and its captures
    // must last until it returns. It answers true, so the first step still writes 0.25; the new
    // check answers false, so the second step ends the tween without a write.
    t = tweens.To(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget({&dummy, [&t, &dummy, calls] {
        t.SetTarget({&dummy, [] { return false; }});
        return ++*calls > 0;
    }});
    calls.reset();
    Step(tweens, 1);
    EXPECT_EQ(value, 0.25f);
    Step(tweens, 1);
    EXPECT_EQ(value, 0.25f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, TargetCheckCallbackAdaptsOtherHandles) {
    Tweens tweens;
    bool alive = true;
    float value = 0.0f;
    int dummy = 0;
    // The pointer serves as the identity for lookups and the function says whether the target
    // still lives, so a handle of any kind can be fitted in.
    tweens.To(value, 1.0f, 1.0f).SetEase(Ease::Linear).SetTarget({&dummy, [&] { return alive; }});
    Step(tweens, 1);
    alive = false;
    Step(tweens, 1);
    EXPECT_EQ(value, 0.25f);
    EXPECT_FALSE(tweens.IsTweening(&dummy));
}

TEST(Tweens, TweenTargetingAnEngineObjectEndsQuietlyWhenTheObjectIsTornDown) {
    // The object itself, or an identity of its own with the object's weak handle.
    const std::vector<tween::TweenTarget (*)(engine::Object&)> forms = {
        [](engine::Object& object) { return tween::TweenTarget(object); },
        [](engine::Object& object) { return tween::TweenTarget(&object, engine::Ref<engine::Object>(&object)); },
    };
    // Both forms have to behave alike, the short one made from the object and the one that pairs
    // an address with a weak handle.
    for (const auto& form : forms) {
        Tweens tweens;
        auto object = std::make_unique<engine::Object>();
        // Remembers the address for lookups after the object is gone; from then on it serves as an
        // identifier and is not dereferenced.
        const engine::Object* identity = object.get();
        Property p;
        int completions = 0;
        tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetTarget(form(*object)).OnComplete([&] { ++completions; });
        Step(tweens, 1);
        EXPECT_TRUE(tweens.IsTweening(identity));
        object.reset();
        Step(tweens, 5);
        // The one write comes from the step before the object was destroyed.
        EXPECT_EQ(p.writes.size(), 1u);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(tweens.IsTweening(identity));
    }
}

TEST(Tweens, TweenTargetingAnEmptyHandleEndsBeforeAnyWrite) {
    Tweens tweens;
    int anchor = 0;
    Property p;
    // An empty handle counts as a target that is already gone, not as having no target, so the
    // tween ends before its first write.
    tweens.To(p.Get(), p.Set(), 10.0f, 1.0f).SetTarget({&anchor, engine::Ref<engine::Object>()});
    Step(tweens, 2);
    EXPECT_TRUE(p.writes.empty());
    EXPECT_FALSE(tweens.IsTweening(&anchor));
}

TEST(Tweens, TextIdentifiersMatchByTheirWholeTextAtEveryLength) {
    // Lengths such as 15 and 16 or 31, 32 and 33 lie on both sides of a power of two, where a
    // comparison in blocks could miss the last character.
    for (std::size_t length : {1u, 15u, 16u, 31u, 32u, 33u, 64u}) {
        SCOPED_TRACE(length);
        Tweens tweens;
        const std::string id(length, 'x');
        std::string other = id;
        other.back() = 'y';  // differs in its last character only
        float a = 0.0f, b = 0.0f;
        tweens.To(a, 1.0f, 1.0f).SetId(id);
        tweens.To(b, 1.0f, 1.0f).SetId(other);
        EXPECT_TRUE(tweens.IsTweening(std::string(length, 'x')));
        EXPECT_FALSE(tweens.IsTweening(id + "x"));
        // Completing by id moves a to its end and leaves b at 0, although the two texts differ in
        // one character.
        EXPECT_EQ(tweens.Kill(id, true), 1);
        EXPECT_EQ(a, 1.0f);
        EXPECT_EQ(b, 0.0f);
        EXPECT_TRUE(tweens.IsTweening(other));
    }
}

// Thousands of identifiers coming and going, texts of every length and objects, tagged and
// targeted: each query reaches exactly its own tweens.
TEST(Tweens, ManyIdentifiersEachReachOnlyTheirOwnTweensAsTheyComeAndGo) {
    Tweens tweens;
    constexpr int kCount = 3000;
    // Sized once and never grown, because the tweens keep writing to these elements.
    std::vector<float> values(kCount, 0.0f);
    std::vector<std::shared_ptr<int>> objects;
    std::vector<std::string> texts;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(std::make_shared<int>(i));
        // Lengths run from 1 to 43 characters. The number at the end keeps the texts distinct: 40
        // and 80 both have no leading letters but end in different digits.
        texts.push_back(std::string(static_cast<std::size_t>(i % 40), 'a') + std::to_string(i));
    }
    // Spreads the numbers over three ways of being found: a text tag, an object as tag and an
    // object as target. The duration of 100 s keeps a tween from ending by itself during the test.
    auto start = [&](int i) {
        Tween t = tweens.To(values[static_cast<std::size_t>(i)], 1.0f, 100.0f);
        if (i % 3 == 0) t.SetId(texts[static_cast<std::size_t>(i)]);
        if (i % 3 == 1) t.SetId(objects[static_cast<std::size_t>(i)].get());
        if (i % 3 == 2) t.SetTarget(objects[static_cast<std::size_t>(i)]);
    };
    // Mirrors start: the last two kinds are both looked up by the object's address.
    auto id = [&](int i) -> tween::TweenId {
        if (i % 3 == 0) return texts[static_cast<std::size_t>(i)];
        return objects[static_cast<std::size_t>(i)].get();
    };
    for (int i = 0; i < kCount; ++i) start(i);
    for (int i = 0; i < kCount; i += 2) EXPECT_EQ(tweens.Kill(id(i)), 1) << i;
    Step(tweens, 1);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(tweens.IsTweening(id(i)), i % 2 == 1) << i;
    // Starts the even ones again under the identifiers just freed, then removes the odd ones, so
    // old and new entries live side by side. A count other than 1 means an entry was lost, doubled
    // or mixed up with another.
    for (int i = 0; i < kCount; i += 2) start(i);
    for (int i = 1; i < kCount; i += 2) EXPECT_EQ(tweens.Kill(id(i)), 1) << i;
    Step(tweens, 1);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(tweens.IsTweening(id(i)), i % 2 == 0) << i;
}

TEST(Tweens, TweensLeftAfterABurstKeepAdvancingAndFreedSlotsServeNewOnes) {
    Tweens tweens;
    constexpr int kCount = 1000;
    std::vector<float> values(kCount, 0.0f);
    std::vector<Tween> handles;
    for (int i = 0; i < kCount; ++i)
        handles.push_back(tweens.To(values[static_cast<std::size_t>(i)], 1.0f, 1.0f).SetEase(Ease::Linear));
    // Kills 990 of the 1000 and leaves every hundredth, so the survivors lie far apart among freed
    // places.
    for (int i = 0; i < kCount; ++i)
        if (i % 100 != 0) handles[static_cast<std::size_t>(i)].Kill();
    Step(tweens, 1);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i % 100 == 0 ? 0.25f : 0.0f) << i;
    float fresh = 0.0f;
    tweens.To(fresh, 1.0f, 1.0f).SetEase(Ease::Linear);
    Step(tweens, 1);
    EXPECT_EQ(fresh, 0.25f);
    // This survivor has had two steps by now, the fresh tween one: both must advance once per
    // step.
    EXPECT_EQ(values[100], 0.5f);
}

// Past a few thousand tweens a pool's arrays are large enough to be kept on huge pages.
TEST(Tweens, PoolOfTensOfThousandsAdvancesEveryTweenAndServesNewOnesFromFreedSlots) {
    Tweens tweens;
    constexpr int kCount = 40000;
    std::vector<float> values(kCount, 0.0f);
    auto start = [&](int i) {
        // The address is copied into both functions and also serves as the tween's identifier, so
        // no separate list of handles is needed.
        float* value = &values[static_cast<std::size_t>(i)];
        tweens.To<float>([value] { return *value; }, [value](const float& v) { *value = v; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetId(value);
    };
    for (int i = 0; i < kCount; ++i) start(i);
    Step(tweens, 1);
    for (int i = 0; i < kCount; i += 2) EXPECT_EQ(tweens.Kill(&values[static_cast<std::size_t>(i)]), 1) << i;
    Step(tweens, 1);
    for (int i = 0; i < kCount; i += 2) start(i);
    Step(tweens, 1);
    // Odd tweens have had three steps: 0.75. Even ones were killed at 0.25, missed a step and
    // started again from there, so one step gives 0.25 + 0.25 * 0.75 = 0.4375. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i % 2 == 0 ? 0.4375f : 0.75f) << i;
    // The odd tweens finish during these two steps. The even ones have then had three of their
    // four, so their identifiers must still be found.
    Step(tweens, 2);
    for (int i = 1; i < kCount; i += 2) ASSERT_EQ(values[static_cast<std::size_t>(i)], 1.0f) << i;
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(tweens.IsTweening(&values[static_cast<std::size_t>(i)]), i % 2 == 0) << i;
}

TEST(Tweens, DelayedCallRunsOnUnscaledTimeWhenTimeIsStopped) {
    Tweens tweens;
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; }).SetId("teleportFlag");
    // Scaled time stands still while 0.25 s of unscaled time passes, half of the delay.
    Step(tweens, 1, 0.0f, kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tweens.IsTweening("teleportFlag"));
    Step(tweens, 1, 0.0f, kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tweens.IsTweening("teleportFlag"));
}

TEST(Tweens, ScaledTweenWaitsWhileTimeIsStoppedAndUnscaledOneDoesNot) {
    Tweens tweens;
    float scaled = 0.0f, unscaled = 0.0f;
    tweens.To(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeMode(tween::TimeMode::Unscaled);
    // Half a second passes on the unscaled clock and none on the scaled one.
    Step(tweens, 2, 0.0f, kFrame);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 0.5f);
}

TEST(Tweens, RestartingADelayedCallByItsIdKeepsOnlyTheLastOne) {
    Tweens tweens;
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        // Each round removes the call from the round before, which had waited 0.25 s of its 0.5 s.
        // The first Kill finds nothing and does no harm.
        tweens.Kill("hideDelay");
        tweens.DelayedCall(0.5f, [&] { ++calls; }).SetId("hideDelay");
        Step(tweens, 1);
    }
    EXPECT_EQ(calls, 0);
    Step(tweens, 1);
    EXPECT_EQ(calls, 1);
}

TEST(Tweens, DelayPostponesTheStartValueRead) {
    Tweens tweens;
    float value = 0.0f;
    tweens.To(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(tweens, 1);
    value = 6.0f;  // changed during the delay: the tween starts from here
    Step(tweens, 3);
    // The four steps make 1 s: half a second of delay and half of the tween. From 6 that gives 6 +
    // 4 * 0.5 = 8; a start read at creation would give 5.
    EXPECT_EQ(value, 8.0f);
}

TEST(Tweens, LoopsRestartOrGoBackAndForth) {
    Tweens tweens;
    float restart = 0.0f, yoyo = 0.0f;
    tweens.To(restart, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2);
    tweens.To(yoyo, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, tween::LoopType::Yoyo);
    // At 0.75 s both are halfway through their second play, one going up and the other coming
    // back, so both read 0.5. The next step tells them apart.
    Step(tweens, 3);
    EXPECT_EQ(restart, 0.5f);
    EXPECT_EQ(yoyo, 0.5f);
    Step(tweens, 1);
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(yoyo, 0.0f);  // an even number of back-and-forth plays ends at the start
}

TEST(Tweens, PunchSwingsAroundAndReturnsExactlyToTheStart) {
    Tweens tweens;
    glm::vec3 scale(1.0f, 2.0f, 3.0f);
    const glm::vec3 start = scale;
    bool completed = false;
    bool moved = false;
    tweens.Punch<glm::vec3>([&] { return scale; }, [&](const glm::vec3& v) { scale = v; },
                            glm::vec3(-0.2f), 0.15f, 1, 0.5f)
        .OnComplete([&] { completed = true; });
    // Ten frames of 0.02 s make 0.2 s, enough to pass the punch's 0.15 s.
    for (int i = 0; i < 10; ++i) {
        tweens.Update(0.02f, 0.02f);
        moved = moved || scale != start;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(completed);
    // Compared exactly: repeated punches would otherwise let the scale drift away from its start.
    EXPECT_EQ(scale, start);
}

TEST(Tweens, KillingAPunchWithCompleteRestoresTheStart) {
    Tweens tweens;
    float value = 1.0f;
    tweens.Punch<float>([&] { return value; }, [&](const float& v) { value = v; }, 0.5f, 1.0f)
        .SetId("punch");
    Step(tweens, 1);
    EXPECT_NE(value, 1.0f);
    tweens.Complete("punch");
    // The end of a punch is its start, so completing gives back 1 and not 1 plus the punch of 0.5.
    EXPECT_EQ(value, 1.0f);
}

TEST(Tweens, ASlotFreedByATweenWithACallbackServesTheNextWithoutIt) {
    Tweens tweens;
    Property p, q, r;
    int calls = 0;
    // Killed before its first step, so its callback is still stored unused when the slot is given
    // up.
    tweens.Punch<float>(p.Get(), p.Set(), 0.5f, 0.25f).OnComplete([&] { ++calls; }).Kill();  // quietly
    Step(tweens, 1);
    // The same pool's next punch and plain tween reuse the freed slot: neither inherits the
    // callback that never ran, and the plain one is no swing back to its start.
    tweens.Punch<float>(q.Get(), q.Set(), 0.5f, 0.25f, 2, 0.5f);
    Tween plain = tweens.To<float>(r.Get(), r.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
    Step(tweens, 1);
    // Half of the 0.5 s have passed. Treated as a punch, this tween would later go back to 0
    // instead of ending at 1.
    EXPECT_EQ(r.value, 0.5f);
    Step(tweens, 1);
    EXPECT_EQ(q.value, 0.0f);
    EXPECT_EQ(r.value, 1.0f);
    EXPECT_FALSE(plain.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST(Tweens, TweenCreatedInACallbackFirstAdvancesInTheNextStep) {
    Tweens tweens;
    float first = 0.0f, second = 0.0f;
    tweens.To(first, 1.0f, 0.25f).OnComplete(
        [&] { tweens.To(second, 1.0f, 1.0f).SetEase(Ease::Linear); });
    Step(tweens, 1);
    EXPECT_EQ(first, 1.0f);
    // The new tween was made during the step that ended the first, so that step's time must not be
    // applied to it.
    EXPECT_EQ(second, 0.0f);
    Step(tweens, 1);
    EXPECT_EQ(second, 0.25f);
}

TEST(Tweens, CallbackThatRestartsItsOwnIdDoesNotKillTheNewTween) {
    Tweens tweens;
    float value = 0.0f;
    int fuses = 0;
    std::function<void()> fuse = [&] {
        ++fuses;
        tweens.To(value, 0.0f, 1.0f).SetId("fuse");
    };
    tweens.To(value, 1.0f, 1.0f).SetId("fuse").OnComplete(fuse);
    // The callback starts a new tween under the same identifier while Kill is still at work. The
    // count stays 1: Kill ends what matched when it was called and does not go on until nothing
    // matches.
    EXPECT_EQ(tweens.Kill("fuse", true), 1);
    EXPECT_EQ(fuses, 1);
    EXPECT_TRUE(tweens.IsTweening("fuse"));
}

TEST(Tweens, HandleOfAnEndedTweenDoesNothingEvenWhenItsSlotIsReused) {
    Tweens tweens;
    float a = 0.0f, b = 0.0f;
    Tween old = tweens.To(a, 1.0f, 0.25f);
    Step(tweens, 2);
    EXPECT_FALSE(old.IsActive());
    Tween reused = tweens.To(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    old.Kill();
    // The tween that followed in the slot must keep its own ease: linear gives 0.25 after one
    // step, while InQuad would give 0.0625.
    old.SetEase(Ease::InQuad);
    Step(tweens, 1);
    EXPECT_TRUE(reused.IsActive());
    EXPECT_EQ(b, 0.25f);
}

// Every way of ending a tween, called from its own setter while its final value is written,
// by every way of reaching that write: the tween ends once and its slot is freed once, so
// the next two tweens each get a slot of their own.
TEST(Tweens, SetterThatEndsItsOwnTweenOnTheFinalWriteEndsItOnce) {
    using Action = std::function<void(Tweens&, Tween&)>;
    // These run inside the setter, while those in finishes bring about the final write; the loops
    // below try each pair, 15 in all.
    const std::vector<std::pair<const char*, Action>> ends = {
        {"handle kill", [](Tweens&, Tween& t) { t.Kill(); }},
        {"handle complete", [](Tweens&, Tween& t) { t.Complete(); }},
        {"kill by id", [](Tweens& w, Tween&) { w.Kill("self"); }},
        {"complete by id", [](Tweens& w, Tween&) { w.Kill("self", true); }},
        {"kill all", [](Tweens& w, Tween&) { w.KillAll(); }},
    };
    const std::vector<std::pair<const char*, Action>> finishes = {
        {"natural end", [](Tweens& w, Tween&) { Step(w, 1); }},
        {"handle complete", [](Tweens&, Tween& t) { t.Complete(); }},
        {"complete by id", [](Tweens& w, Tween&) { w.Complete("self"); }},
    };
    for (const auto& [endName, end] : ends) {
        for (const auto& [finishName, finish] : finishes) {
            SCOPED_TRACE(std::string(endName) + " from the setter, reached by " + finishName);
            Tweens tweens;
            // Declared ahead of the tween so that its setter can refer to the handle. The setter
            // first runs in finish, after the assignment.
            Tween self;
            float value = 0.0f;
            int completions = 0;
            // The setter takes its own copy of end, because a C++17 lambda cannot capture a
            // structured binding directly.
            self = tweens
                       .To<float>([&] { return value; },
                                  [&, end = end](const float& v) {
                                      value = v;
                                      // The exact comparison picks out the final write. The tween
                                      // lasts one frame, so a single step gets there.
                                      if (v == 1.0f) end(tweens, self);
                                  },
                                  1.0f, kFrame)
                       .SetEase(Ease::Linear)
                       .SetId("self")
                       .OnComplete([&] { ++completions; });
            finish(tweens, self);
            EXPECT_EQ(value, 1.0f);
            // Once the final value is being written the tween counts as completed, so even a quiet
            // kill from the setter leaves the callback to run exactly once.
            EXPECT_EQ(completions, 1);
            EXPECT_FALSE(self.IsActive());
            Step(tweens, 1);

            float a = 0.0f, b = 0.0f;
            // If the slot had been freed twice, these two could end up in the same one: one value
            // would stand still, or killing the second would end the first as well.
            Tween first = tweens.To(a, 1.0f, 1.0f).SetEase(Ease::Linear);
            Tween second = tweens.To(b, 1.0f, 1.0f).SetEase(Ease::Linear);
            Step(tweens, 1);
            EXPECT_EQ(a, 0.25f);
            EXPECT_EQ(b, 0.25f);
            second.Kill();
            EXPECT_TRUE(first.IsActive());
            Step(tweens, 1);
            EXPECT_EQ(a, 0.5f);
        }
    }
}

TEST(Tweens, GetterThatKillsItsOwnTweenEndsItBeforeAnyWrite) {
    Tweens tweens;
    Property p;
    Tween self;
    int completions = 0;
    self = tweens
               .To<float>(
                   [&] {
                       // The getter runs when the tween reads its start value, in the middle of
                       // its own step. The tween has to notice afterwards that it is dead, before
                       // it writes or completes.
                       self.Kill();
                       return p.value;
                   },
                   p.Set(), 1.0f, kFrame)
               .OnComplete([&] { ++completions; });
    Step(tweens, 2);
    EXPECT_TRUE(p.writes.empty());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());
}

TEST(Tweens, KillAllEndsEverythingQuietly) {
    Tweens tweens;
    float value = 0.0f;
    int calls = 0;
    // One of each kind is pending: a tween, a delayed call and a sequence. The eight steps
    // afterwards add up to 2 s, longer than the tween or the delay.
    tweens.To(value, 1.0f, 1.0f).OnComplete([&] { ++calls; });
    tweens.DelayedCall(0.1f, [&] { ++calls; });
    tweens.NewSequence().AppendCallback([&] { ++calls; });
    tweens.KillAll();
    Step(tweens, 8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value, 0.0f);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(Tweens, NonFiniteOrNegativeDurationEndsAtTheEndValueInTheFirstStep) {
    // A bad duration counts as 0, so the tween ends in the first step with its end value. An
    // infinite one must not leave a tween that never ends.
    for (const float duration : {kNaN, kInfinity, -kInfinity, -1.0f, 0.0f}) {
        SCOPED_TRACE(duration);
        Tweens tweens;
        float value = 0.0f;
        int completions = 0;
        Tween tween = tweens.To(value, 4.0f, duration).OnComplete([&] { ++completions; });
        Sequence sequence = tweens.NewSequence();
        float child = 0.0f;
        // The same value goes in as a child's length and as an interval, so neither may spoil the
        // sequence's total length: it too ends in the first step.
        sequence.Append(tweens.To(child, 2.0f, duration)).AppendInterval(duration);
        Step(tweens, 1);
        EXPECT_EQ(value, 4.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(child, 2.0f);
        EXPECT_FALSE(sequence.IsActive());
    }
}

TEST(Tweens, NonFiniteOrNegativeDelayAndFrameTimeAddNothing) {
    for (const float bad : {kNaN, kInfinity, -kInfinity, -1.0f}) {
        SCOPED_TRACE(bad);
        Tweens tweens;
        float delayed = 0.0f, stepped = 0.0f;
        tweens.To(delayed, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(bad);
        tweens.To(stepped, 1.0f, 1.0f).SetEase(Ease::Linear);
        Step(tweens, 1);  // the delay counts as none
        EXPECT_EQ(delayed, 0.25f);
        // Both clocks get the bad value. It must not reach the stored time, where one NaN would
        // stay in each later sum.
        Step(tweens, 1, bad, bad);  // a frame of no time
        EXPECT_EQ(stepped, 0.25f);
        // Together with the first step these make four good frames, so both tweens end on time at
        // exactly 1.
        Step(tweens, 3);
        EXPECT_EQ(delayed, 1.0f);
        EXPECT_EQ(stepped, 1.0f);
    }
}

}  // namespace
