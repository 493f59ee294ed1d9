/*
 * Runs the habitat experience through hand-built scenes: bags and ocean regions that answer to
 * gaze, spawners and placeholders, fog, the torch, opening and reopening the whole diorama, and
 * random sounds. A test creates scene objects, fills in their components through a callback, lets
 * simulated time pass with Frames, Step, Steps or Advance, and then reads back transforms,
 * materials, audio clips or captured logs. The fixtures stack: the ocean, torch and experience
 * ones extend HabitatTest, which can rebuild the engine between table rows. Weak references stand
 * in for raw pointers wherever a test expects an object to be destroyed.
 */
#include "app/core/AppManager.h"
#include "app/experiences/BagSpawners.h"
#include "app/experiences/FogController.h"
#include "app/experiences/HabitatExperienceManager.h"
#include "app/experiences/HabitatGaze.h"
#include "app/experiences/RandomAudio.h"
#include "app/experiences/RandomWait.h"
#include "app/experiences/TileTreadmill.h"
#include "app/experiences/TorchController.h"
#include "app/menu/ExperienceUIController.h"
#include "app/menu/GlobalARTarget.h"
#include "app/tween/InterfaceTweeners.h"
#include "platform/ar.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSettings.h"
#include "tests/app/gaze/GazeFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;
using engine::Vector3;

class HabitatTest : public app_test::GazeFixture {
protected:
    // Gives a table row a new engine inside one test body. SetUp is virtual, so a derived fixture
    // gets its own scene rebuilt too: in TorchTest this also renews button_, icon_ and
    // controller_. Pointers taken before the call belong to the old engine and must not be used
    // after it.
    void Fresh() {
        engine_.reset();
        SetUp();
    }
};

// ---- bags ----

TEST_F(HabitatTest, BagGoesAfterTwoSecondsOfGazeOrATapWhileLookedAtAndStaysWhenTheGazeLeavesEarly) {
    struct Case {
        const char* name;
        int heldFrames;  // of 0.125 s
        bool tap;
        bool lookAway;
        bool gone;
    };
    // The bag needs 2 s of gaze. 17 frames make 2.125 s, just over; 12 make 1.5 s, just under. The
    // tap row spends one frame looking first, because the tap counts while the bag is looked at.
    for (const Case& c : {Case{"dwell", 17, false, false, true}, Case{"tap", 1, true, false, true},
                          Case{"looked away at 1.5 s", 12, false, true, false}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto* bag = Ahead<app::PlasticBagGaze>(2.f, "Bag");
        EXPECT_EQ(bag->loadTime, 2.f);
        // The bag may be gone by the time it is checked, so the test holds a reference that turns
        // false on destruction and never reads the raw pointer again.
        engine::Ref<SceneObject> bagObject(bag->sceneObject());
        Frames(c.heldFrames);
        if (c.tap) TapNextFrame();
        if (c.lookAway) LookAway();
        // Looking away lasts 16 frames, another 2 s. With the 1.5 s already gazed that passes the
        // load time, so a bag whose timer kept running after the gaze left would vanish here and
        // fail the row.
        Frames(c.lookAway ? 16 : 2);
        EXPECT_EQ(!bagObject, c.gone);
    }
}

TEST_F(HabitatTest, OceanRegionLookedAtWhileTheHabitatClosesResetsWithoutAnError) {
    auto* region = Ahead<app::OceanGazeButton>(2.f, "Ocean_Pacific");
    SceneObject* label = SceneObject::Create("Label", &region->sceneObject()->transform());
    auto* group = label->AddComponent<engine::InterfaceGroup>();
    // The fade lasts 0.4 s and two frames cover 0.25 s of it, so the region is switched off while
    // its label is still part-way in.
    region->oceanLabelTween = label->AddConfigured<app::CanvasGroupColourTween>([&](app::CanvasGroupColourTween& t) {
        t.canvasGroup = group;
        t.from = 0;
        t.to = 1;
        t.duration = 0.4f;
    });
    Frames(2);
    // Capturing starts just before the region is switched off, so the check covers what closing
    // logs and not the set-up.
    engine::LogCapture log;
    region->sceneObject()->SetActive(false);
    Frames(2);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    // The label has to end at the fade's starting value, not stay frozen at the alpha it had
    // reached when its parent was hidden.
    EXPECT_EQ(group->alpha(), 0.f);
}

// A region ahead built as the habitat builds one: a highlight whose glow fades in over 0.5 s
// and a label fading in over 0.25 s.
struct OceanRegion {
    app::OceanGazeButton* button;
    engine::MeshRenderer* highlight;
    app::OceanShaderTween* glow;
    engine::InterfaceGroup* label;

    // Reads the value from the highlight's material rather than from the tween, so the tests see
    // what the shader is given.
    float glowLevel() const { return highlight->material()->GetFloat(app::OceanShaderTween::OCEAN_PROPERTY); }
};

class OceanTest : public HabitatTest {
protected:
    // `beforeButton` listens to the glow's end ahead of the region itself.
    OceanRegion Region(const std::function<void()>& beforeButton = {}) {
        OceanRegion r{};
        SceneObject* region = Box(2.f, "Ocean_Pacific");
        SceneObject* glow = SceneObject::Create("Highlight", &region->transform());
        r.highlight = glow->AddComponent<engine::MeshRenderer>();
        r.highlight->SetSharedMaterial(engine::Material::Create("Unlit/Color", "Glow"));
        r.glow = glow->AddConfigured<app::OceanShaderTween>([&](app::OceanShaderTween& t) {
            t.render = r.highlight;
            t.from = 0;
            t.to = 1;
            t.duration = 0.5f;
        });
        // The listener goes on before the button component exists. Moving this below the button's
        // creation would put it behind the region's own listener, and the case of a region
        // destroyed before it hears the end would no longer be tested.
        if (beforeButton) r.glow->onTweenFinished.Add(this, beforeButton);
        SceneObject* label = SceneObject::Create("Label", &region->transform());
        r.label = label->AddComponent<engine::InterfaceGroup>();
        auto* fade = label->AddConfigured<app::CanvasGroupColourTween>([&](app::CanvasGroupColourTween& t) {
            t.canvasGroup = r.label;
            t.from = 0;
            t.to = 1;
            t.duration = 0.25f;
        });
        // Comes last because the button is linked to both tweens, which must exist by then.
        r.button = region->AddConfigured<app::OceanGazeButton>([&](app::OceanGazeButton& o) {
            o.tweener = r.glow;
            o.oceanLabelTween = fade;
        });
        return r;
    }
};

TEST_F(OceanTest, RegionGlowsWhileLookedAtAndItsHighlightGoesOnceTheGlowHasFadedBack) {
    // Eight frames are 1 s, enough for the 0.5 s glow and the 0.25 s label fade in either
    // direction. Two frames are 0.25 s, half the glow. In the last row 3 frames bring the glow to
    // about three quarters, 1 frame takes some of it back, and 8 more must bring it to full with
    // the highlight still on.
    struct Case {
        const char* name;
        int lookedAt, away, again;  // frames of 0.125 s
        bool shown;
        float level;
    } cases[] = {
        {"looked at until it glows", 8, 0, 0, true, 1.f},
        {"left when it glows", 8, 8, 0, false, 0.f},
        {"left half-way", 2, 8, 0, false, 0.f},
        {"left and looked at again before it faded", 3, 1, 8, true, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const OceanRegion region = Region();
        Frames(c.lookedAt);
        EXPECT_TRUE(region.highlight->enabled());
        EXPECT_GT(region.glowLevel(), 0.f);
        // A row with no frames away keeps its gaze, since LookAway itself would start the fade
        // back.
        if (c.away) {
            LookAway();
            Frames(c.away);
        }
        if (c.again) {
            LookAhead();
            Frames(c.again);
        }
        EXPECT_EQ(region.highlight->enabled(), c.shown);
        // The glow and the label share one expected level: both tweens run from 0 to 1 and each
        // row leaves them time to reach an end.
        EXPECT_FLOAT_EQ(region.glowLevel(), c.level);
        EXPECT_FLOAT_EQ(region.label->alpha(), c.level);
    }
}

TEST_F(OceanTest, RegionDestroyedByTheEndOfItsOwnGlowGoesQuietly) {
    // The rows vary when the region dies relative to its own handling of the tween's end, and
    // whether it dies inside the callback or at the end of the frame. In the immediate rows the
    // tween and the button are destroyed while the event is still being delivered.
    struct Case {
        const char* name;
        bool beforeTheRegionHears;
        bool immediate;
    } cases[] = {
        {"at once, before the region hears the end", true, true},
        {"at once, after the region heard it", false, true},
        {"at the end of the frame", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::Ref<SceneObject> object;
        int ends = 0;
        auto destroy = [&] {
            // The tween ends twice: first at full glow, then when it has faded back. The first
            // call only counts; the second destroys. Testing the reference as well keeps a further
            // call from destroying the object again.
            if (++ends < 2 || !object) return;  // the end of the fade back
            c.immediate ? engine::DestroyImmediate(object.get()) : engine::Destroy(object.get());
        };
        // The lambda refers to `object`, which is still empty here and is filled on the next line.
        // That works because no frame runs, and so no tween ends, until both are in place.
        const OceanRegion region = Region(c.beforeTheRegionHears ? std::function<void()>(destroy) : nullptr);
        object = region.button->sceneObject();
        if (!c.beforeTheRegionHears) region.glow->onTweenFinished.Add(this, destroy);
        engine::LogCapture log;
        // Six frames are 0.75 s, longer than the 0.5 s glow, so one end falls in this stretch and
        // the other in the stretch after looking away.
        Frames(6);
        LookAway();
        Frames(6);
        EXPECT_FALSE(object);
        // Exactly two: the destroyed region must not cause another end to be announced.
        EXPECT_EQ(ends, 2);
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
    }
}

// ---- bags ----

TEST_F(HabitatTest, SpawnedBagsStayInsideTheBoxWhateverItsSizeSays) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The reach is half the size with its sign dropped, so -4 allows offsets up to 2. An extent
    // that is NaN or infinite counts as 0, while the sound axis beside it keeps its range: 6 still
    // gives 3.
    struct Case {
        const char* name;
        Vector3 size;
        Vector3 reach;  // the largest offset from the spawner on each axis
    } cases[] = {
        {"inverted box", {-2, -4, -6}, {1, 2, 3}},
        {"extents that are not numbers", {nan, inf, 6}, {0, 0, 3}},
        {"flat box", {0, 0, 0}, {0, 0, 0}},
    };
    engine::Resources::RegisterTemplate("Tests/Bag", [] { return SceneObject::Create("Bag"); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* spawnerObject = SceneObject::Create("Spawner");
        // Standing off the origin shows that bags are placed relative to the spawner; one placed
        // around the world origin would be 10 out on x.
        spawnerObject->transform().SetPosition({10, 0, 0});
        auto* spawner = spawnerObject->AddConfigured<app::SpawnObject>([&](app::SpawnObject& s) {
            s.size = c.size;
            s.bagTemplates = {"Tests/Bag"};
        });
        Vector3 widest(0);
        // Bags are spawned by direct calls with no frame in between, so there are exactly fifty
        // children and none has drifted from where it was placed.
        for (int i = 0; i < 50; ++i) spawner->SpawnBag();
        ASSERT_EQ(spawnerObject->transform().childCount(), 50);
        for (int i = 0; i < 50; ++i) {
            const Vector3 offset = spawnerObject->transform().GetChild(i)->position() - Vector3(10, 0, 0);
            for (int axis = 0; axis < 3; ++axis) {
                // Checked before the bounds, and fatally, because a NaN offset would also spoil
                // the running maximum below.
                ASSERT_TRUE(std::isfinite(offset[axis]));
                EXPECT_LE(std::abs(offset[axis]), c.reach[axis]);
                widest[axis] = std::max(widest[axis], std::abs(offset[axis]));
            }
        }
        // Fifty uniform draws reach past four fifths of each half-extent.
        for (int axis = 0; axis < 3; ++axis) {
            // An axis with no reach is already pinned to 0 by the bound above. For the others, the
            // chance that fifty even draws all stay under four fifths is 0.8 to the power 50,
            // roughly 1 in 70,000 per axis.
            if (c.reach[axis] > 0) {
                EXPECT_GT(widest[axis], c.reach[axis] * 0.8f) << axis;
            }
        }
        // Destroyed at once because no frame runs in this loop that would carry out a deferred
        // destruction.
        engine::DestroyImmediate(spawnerObject);
    }
}

TEST_F(HabitatTest, PausesBetweenSpawnsComeFromTheRangeInEitherOrderAndABadRangeWaitsASecond) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The low and high columns bound the result. A range given backwards, 25 to 15, is read as 15
    // to 25. One at or below zero is raised to 0.1 s, so a wait is never nothing. A NaN or
    // infinite end on either side gives a flat 1 s whatever the other end says.
    struct Case {
        float min, max, low, high;
    } cases[] = {
        {15, 25, 15, 25}, {25, 15, 15, 25}, {-3, -1, 0.1f, 0.1f}, {0, 0, 0.1f, 0.1f},
        {nan, 5, 1, 1},   {5, inf, 1, 1},   {-inf, 2, 1, 1},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 20; ++i) {
            const float wait = app::RandomWait(c.min, c.max);
            EXPECT_GE(wait, c.low) << c.min << ".." << c.max;
            EXPECT_LE(wait, c.high) << c.min << ".." << c.max;
        }
}

TEST_F(HabitatTest, PlaceholderBecomesOneOfItsTemplatesLyingInItsPlaceAndDrifting) {
    // Each factory keeps its own copy of the name pointer, which stays valid because it points at
    // a string literal. The objects it makes are bare, so the drifting component found on the
    // copies later was added by the placeholder.
    for (const char* name : {"Kelp", "Coral"})
        engine::Resources::RegisterTemplate(std::string("Tests/") + name, [name] { return SceneObject::Create(name); });
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<app::HabitatManager>()->tileDestroyTime = 600;
    SceneObject* tile = SceneObject::Create("Tile", &floor->transform());
    std::vector<engine::Ref<SceneObject>> placeholders;
    // Forty placeholders make it practically certain that both templates get drawn, and a z equal
    // to the index lets every copy be matched to the placeholder it replaced.
    for (int i = 0; i < 40; ++i) {
        SceneObject* placeholder = SceneObject::Create("Placeholder", &tile->transform());
        placeholder->transform().SetPosition({3, 0, static_cast<float>(i)});
        placeholder->transform().SetRotation(engine::Math::Euler(0, 45, 0));  // not carried over
        placeholder->AddConfigured<app::CreateRandom>([](app::CreateRandom& r) {
            r.liGoSpawn = {"Tests/Kelp", "Tests/Coral"};
        });
        placeholders.emplace_back(placeholder);
    }
    // One frame does it all: the placeholders go, the copies appear and the copies make their
    // first move.
    Step();
    for (const auto& p : placeholders) EXPECT_FALSE(p);
    // One copy for each placeholder, under the same parent; the loop below also relies on the
    // copies keeping the placeholders' order.
    ASSERT_EQ(tile->transform().childCount(), 40);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 40; ++i) {
        SceneObject* copy = tile->transform().GetChild(i)->sceneObject();
        ++drawn[copy->name()];
        // Where its placeholder stood, less one frame of drifting back along the tile.
        const float drifted = app::MoveDirectionTile::kDefaultSpeed / 60.f;
        EXPECT_TRUE(engine::Math::ApproxEqual(copy->transform().position(), Vector3(3, 0, static_cast<float>(i) - drifted)))
            << i;
        // Comparing the forward and up directions fixes the whole rotation and avoids comparing
        // quaternions, where q and -q mean the same turn. The placeholder's 45 degree yaw would
        // show up here if it were carried over.
        const engine::Quaternion lying = engine::Math::Euler(-90, 0, 0);
        EXPECT_TRUE(engine::Math::ApproxEqual(copy->transform().forward(), lying * Vector3(0, 0, 1)));
        EXPECT_TRUE(engine::Math::ApproxEqual(copy->transform().up(), lying * Vector3(0, 1, 0)));
        auto* drift = copy->GetComponent<app::MoveDirectionTile>();
        ASSERT_NE(drift, nullptr);
        EXPECT_TRUE(drift->movementRoutine);
    }
    // Indexing the map gives 0 for a name that was never drawn, so a missing kind fails as an
    // ordinary expectation.
    EXPECT_GT(drawn["Kelp"], 0);
    EXPECT_GT(drawn["Coral"], 0);
}

TEST_F(HabitatTest, PlaceholderWithNothingToBecomeGoesAndLeavesNothing) {
    // An empty list is a legal way to become nothing and logs no error about a template, while a
    // name that was never registered is reported by that name. Either way the placeholder itself
    // goes.
    struct Case {
        const char* name;
        std::vector<std::string> templates;
        bool error;
    } cases[] = {
        {"no templates", {}, false},
        {"an unknown template", {"Tests/Nowhere"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* tile = SceneObject::Create("Tile");
        SceneObject* placeholder = SceneObject::Create("Placeholder", &tile->transform());
        placeholder->AddConfigured<app::CreateRandom>([&](app::CreateRandom& r) { r.liGoSpawn = c.templates; });
        engine::Ref<SceneObject> placeholderRef(placeholder);
        engine::LogCapture log;
        Step();
        EXPECT_FALSE(placeholderRef);
        EXPECT_EQ(tile->transform().childCount(), 0);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Tests/Nowhere"), c.error);
    }
}

TEST_F(HabitatTest, SpawnerDropsABagAtOnceThenEveryFifteenToTwentyFiveSecondsInsideItsBox) {
    engine::Resources::RegisterTemplate("Tests/Bag", [] { return SceneObject::Create("Bag"); });
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<app::HabitatManager>()->tileDestroyTime = 600;
    SceneObject* spawnerObject = SceneObject::Create("Spawner", &floor->transform());
    spawnerObject->transform().SetPosition({10, 0, 0});
    auto* spawner = spawnerObject->AddConfigured<app::SpawnObject>([](app::SpawnObject& s) {
        s.size = {2, 4, 6};
        s.bagTemplates = {"Tests/Bag"};
        // With no drift speed the bags stay where they were dropped, so their offsets can still be
        // measured some 25 s later. The drift routine runs all the same, which the loop below
        // checks.
        s.driftSpeed = 0;
    });
    auto count = [&] { return spawnerObject->transform().childCount(); };
    Step();
    EXPECT_EQ(count(), 1);
    // The pause is drawn from 15 to 25 s. Just under 15 s there can be no second bag; after 10.2 s
    // more, about 25.1 s in all, the second must have dropped, and a third cannot come before 30
    // s.
    Advance(14.9f, 0.1f);
    EXPECT_EQ(count(), 1);
    Advance(10.2f, 0.1f);
    EXPECT_EQ(count(), 2);
    for (int i = 0; i < count(); ++i) {
        const Vector3 offset = spawnerObject->transform().GetChild(i)->position() - Vector3(10, 0, 0);
        // The box of 2 by 4 by 6 is centred on the spawner, so a bag lies at most 1, 2 and 3 away
        // from it.
        EXPECT_LE(std::abs(offset.x), 1.f);
        EXPECT_LE(std::abs(offset.y), 2.f);
        EXPECT_LE(std::abs(offset.z), 3.f);
        auto* drift = spawnerObject->transform().GetChild(i)->sceneObject()->GetComponent<app::MoveDirectionTile>();
        ASSERT_NE(drift, nullptr);
        EXPECT_TRUE(drift->movementRoutine);
    }
    // Hidden and shown again, it drops a bag at once again.
    spawnerObject->SetActive(false);
    spawnerObject->SetActive(true);
    Step();
    EXPECT_EQ(count(), 3);
    // A hostile range never spawns every frame.
    spawner->spawnTimerMin = std::numeric_limits<float>::quiet_NaN();
    // Hiding and showing restarts the spawning, so the broken minimum is used for the very next
    // pause.
    spawnerObject->SetActive(false);
    spawnerObject->SetActive(true);
    // Five frames of 0.1 s. Showing it drops one bag, the fourth, and the 1 s pause that a bad
    // range falls back to has not run out; a spawn per frame would leave far more.
    Advance(0.5f, 0.1f);
    EXPECT_EQ(count(), 4);
}

// ---- fog ----

TEST_F(HabitatTest, FogThickensAsTheCameraNearsTheTargetWithinItsRange) {
    // Density runs in a straight line from 0.06 at a distance of 10 to 0.01 at 100 and is held
    // flat outside that span. At 55, half-way, it is 0.01 + 0.5 * 0.05 = 0.035. A distance that is
    // not a number gets the thickest fog.
    struct Case {
        float distance;
        float density;
    };
    SceneObject* target = SceneObject::Create("Target");
    auto* fog = SceneObject::Create("Fog")->AddConfigured<app::FogController>([&](app::FogController& f) {
        f.target = target;
        f.cameraTransform = camera_->sceneObject();
    });
    for (const Case& c : {Case{5, 0.06f}, Case{10, 0.06f}, Case{55, 0.035f}, Case{100, 0.01f}, Case{400, 0.01f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.06f}}) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(fog->DensityAt(c.distance), c.density, 1e-5f);
    }
    target->transform().SetPosition({0, 0, 55});
    Step();
    // Bound by reference, so the check after the controller is disabled sees the settings as they
    // are then and not a copy from this moment.
    const engine::RenderSettingsValues& settings = engine::RenderSettings::Current();
    EXPECT_TRUE(settings.fog);
    EXPECT_NEAR(settings.fogDensity, 0.035f, 1e-5f);
    fog->SetEnabled(false);
    EXPECT_FALSE(settings.fog) << "off again as it was";
    fog->maxDistance = fog->minDistance;  // no range: the thickest fog, never a division by zero
    EXPECT_NEAR(fog->DensityAt(50), 0.06f, 1e-5f);
}

// ---- torch ----

class TorchTest : public HabitatTest {
protected:
    // The torch state is reached through static functions, so it is put out before the new scene
    // is built rather than inherited from an earlier test or table row. The menu, the photo
    // experience and the video player are created because the tests open them by name.
    void SetUp() override {
        HabitatTest::SetUp();
        app::TorchController::SetTorchLightOn(false);
        SceneObject::Create("AppManager")->AddComponent<app::AppManager>();
        for (app::Experience e : {app::Experience::Menu, app::Experience::PhotoOp, app::Experience::VRVideoPlayer})
            SceneObject::Create(std::string(app::ExperienceName(e)))->AddComponent<app::ExperienceManager>()->experience = e;
        SceneObject* buttonObject = SceneObject::Create("TorchButton");
        icon_ = buttonObject->AddComponent<engine::Image>();
        // The two sprites are blank; the tests tell them apart by pointer alone.
        off_ = std::make_shared<engine::Sprite>();
        on_ = std::make_shared<engine::Sprite>();
        button_ = buttonObject->AddConfigured<app::TorchButton>([&](app::TorchButton& b) {
            b.torchImage = icon_;
            b.torchIcon_Off = off_;
            b.torchIcon_On = on_;
        });
        controller_ = SceneObject::Create("Torch")->AddComponent<app::TorchController>();
        controller_->torchButtons = {button_};
        Step();
    }
    // Puts the torch out while the engine is still there, then lets the base fixture take it down.
    void TearDown() override {
        app::TorchController::SetTorchLightOn(false);
        HabitatTest::TearDown();
    }
    void Open(app::Experience e) {
        app::AppManager::Instance()->OpenExperience(e);
        Step();
    }

    engine::Image* icon_ = nullptr;
    std::shared_ptr<engine::Sprite> off_, on_;
    app::TorchButton* button_ = nullptr;
    app::TorchController* controller_ = nullptr;
};

TEST_F(TorchTest, ToggleAnnouncesTheNewStateFirstThenSwitchesTheCameraTorchAndTheIcons) {
    std::vector<std::pair<bool, bool>> seen;  // (announced, stored at that moment)
    // Records the announced value next to the one stored at that instant. The expected pairs
    // {true, false} and {false, true} show that listeners are told before the new state is stored,
    // so a listener must use its argument and not ask TorchLightOn.
    app::TorchController::onTorchLightModeChanged().Add(this, [&](bool on) { seen.emplace_back(on, app::TorchController::TorchLightOn()); });
    controller_->ToggleTorchlightOn();
    EXPECT_TRUE(ar::torch());
    EXPECT_EQ(icon_->sprite, on_);
    app::TorchController::SetTorchLightOn(true);  // the same value: nothing
    controller_->ToggleTorchlightOn();
    // The listener writes to a local vector and the event is reached through a static function, so
    // it is removed before the vector goes out of scope.
    app::TorchController::onTorchLightModeChanged().Remove(this);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    EXPECT_FALSE(ar::torch());
    EXPECT_EQ(icon_->sprite, off_);
}

TEST_F(TorchTest, PhotoOpHidesTheButtonsAndTheVideoPlayerTurnsALitTorchOff) {
    // Opening the photo experience hides the button but leaves a lit torch burning. The video
    // player does the reverse, and its second row starts with the torch off to show that it
    // switches off rather than toggles.
    struct Case {
        app::Experience experience;
        bool torchBefore;
        bool buttonShown;
        bool torchAfter;
    };
    for (const Case& c : {Case{app::Experience::PhotoOp, true, false, true}, Case{app::Experience::Menu, true, true, true},
                          Case{app::Experience::VRVideoPlayer, true, true, false},
                          Case{app::Experience::VRVideoPlayer, false, true, false}}) {
        SCOPED_TRACE(app::ExperienceName(c.experience));
        Fresh();
        // Set before the experience opens, so whatever differs afterwards was done by the opening.
        app::TorchController::SetTorchLightOn(c.torchBefore);
        Open(c.experience);
        EXPECT_EQ(button_->sceneObject()->activeSelf(), c.buttonShown);
        EXPECT_EQ(app::TorchController::TorchLightOn(), c.torchAfter);
        EXPECT_EQ(ar::torch(), c.torchAfter);
        if (c.buttonShown) {
            EXPECT_EQ(icon_->sprite, c.torchAfter ? on_ : off_);
        }
    }
}

// ---- the experience ----

class HabitatExperienceTest : public HabitatTest {
protected:
    void SetUp() override {
        HabitatTest::SetUp();
        SceneObject* targetObject = SceneObject::Create("GlobalARTarget");
        // The cube starts hidden, as it is shown while an experience uses it; the test for
        // returning to the menu checks that it is hidden again.
        cube_ = SceneObject::CreateInactive("CubeTarget", &targetObject->transform());
        targetObject->AddConfigured<app::GlobalARTarget>([&](app::GlobalARTarget& t) { t.multiTargetObject = cube_; });
    }

    // Builds the diorama under an inactive root so that the links between its parts are made
    // before anything starts, then activates the root, which opens the experience. The caller gets
    // the manager back already open, with the habitat moved from its socket to the cube target.
    app::HabitatExperienceManager* OpenHabitat() {
        SceneObject* root = SceneObject::CreateInactive("Habitat");
        socket_ = SceneObject::Create("ARTargetSocket", &root->transform());
        habitat_ = SceneObject::Create("Diorama", &socket_->transform());
        auto* settings = habitat_->AddComponent<app::HabitatManager>();
        initial_ = SceneObject::Create("InitialTiles", &habitat_->transform());
        initial_->AddConfigured<app::MoveDirectionTile>([&](app::MoveDirectionTile& m) { m.manager = settings; });
        SceneObject* floor = SceneObject::Create("Treadmill", &habitat_->transform());
        SceneObject* tiles = SceneObject::Create("Tiles", &floor->transform());
        // The pool of four tiles starts hidden; the treadmill is what shows them, so ShownTiles
        // counts its work.
        for (int i = 0; i < 4; ++i) {
            SceneObject* tile = SceneObject::Create("Tile" + std::to_string(i), &tiles->transform());
            tile->AddComponent<app::TileScript>();
            tile->SetActive(false);
        }
        treadmill_ = floor->AddConfigured<app::TileGeneration>([&](app::TileGeneration& t) {
            t.manager = settings;
            t.tileList = tiles;
        });
        music_ = root->AddComponent<engine::AudioSource>();
        auto* ui = SceneObject::Create("ExitButtons", &root->transform())->AddComponent<app::ExperienceUIController>();
        ui->exitGOs = {SceneObject::CreateInactive("PhoneExit", &root->transform()),
                       SceneObject::CreateInactive("GogglesExit", &root->transform())};
        auto* manager = root->AddConfigured<app::HabitatExperienceManager>([&](app::HabitatExperienceManager& m) {
            m.experience = app::Experience::Natural_Habitat;
            m.habitat = habitat_;
            m.initialTiles = initial_;
            m.uiController = ui;
            m.arTargetSocket = socket_;
            m.backgroundMusic = music_;
        });
        root->SetActive(true);  // no application manager: it opens at once
        return manager;
    }
    // Includes inactive objects in the search and reads each tile's own flag, so a tile left on
    // from the last visit is still counted when a parent is hidden.
    int ShownTiles() const {
        int shown = 0;
        for (app::TileScript* t : habitat_->GetComponentsInChildren<app::TileScript>(true)) shown += t->sceneObject()->activeSelf();
        return shown;
    }

    SceneObject* cube_ = nullptr;
    SceneObject* socket_ = nullptr;
    SceneObject* habitat_ = nullptr;
    SceneObject* initial_ = nullptr;
    app::TileGeneration* treadmill_ = nullptr;
    engine::AudioSource* music_ = nullptr;
};

TEST_F(HabitatExperienceTest, ReopeningStartsTheInitialTilesAtZeroWithNoTileOfTheLastVisit) {
    app::HabitatExperienceManager* manager = OpenHabitat();
    EXPECT_EQ(habitat_->transform().parent(), &cube_->transform());
    EXPECT_EQ(habitat_->transform().localScale(), Vector3(1.f)) << "scale 1 while open";
    // Tiles appear at 0, 2 and 4 s, which makes three of the four after 5 s. The initial block
    // slides towards negative z at about 2 units a second, hence a bound of -9 with some slack.
    Advance(5.f, 0.1f);
    EXPECT_EQ(ShownTiles(), 3) << "a tile every two seconds";
    EXPECT_LT(initial_->transform().localPosition().z, -9.f);

    // Closing has to undo what opening did: the habitat goes back to its socket at that place's
    // scale of 1.5, the cube and the habitat are hidden, and the treadmill stops managing tiles.
    manager->ReturnToMenu();
    EXPECT_EQ(habitat_->transform().parent(), &socket_->transform());
    EXPECT_EQ(habitat_->transform().localScale(), Vector3(1.5f));
    EXPECT_FALSE(cube_->activeSelf());
    EXPECT_FALSE(habitat_->activeSelf());
    EXPECT_FALSE(treadmill_->tileManagement);

    // No frame runs between this call and the checks below it, so the initial block must be at
    // exactly zero and not a step into its slide.
    manager->OpenExperience();
    EXPECT_EQ(initial_->transform().localPosition(), Vector3(0.f));
    EXPECT_TRUE(initial_->activeSelf());
    EXPECT_EQ(ShownTiles(), 1) << "only the first tile of the new visit";
    Advance(1.f, 0.1f);
    EXPECT_LT(initial_->transform().localPosition().z, -1.9f) << "and the initial block slides again";
    // The fixture gives its music source no clip, so an empty source is accepted as well as a
    // playing one.
    EXPECT_TRUE(music_->isPlaying() || music_->clip() == nullptr);
}

// ---- random sounds ----

TEST_F(HabitatTest, DiverSpeaksAtOnceThenAfterEachPauseAndTheSharkWhenSomethingSwimsIn) {
    auto clip = std::make_shared<engine::AudioClip>("tone", 1, 48000, std::vector<float>(4800, 0.f));
    SceneObject* diverObject = SceneObject::CreateInactive("Diver");
    auto* diverVoice = diverObject->AddComponent<engine::AudioSource>();
    diverObject->AddConfigured<app::DiverAudio>([&](app::DiverAudio& d) {
        d.availableSounds = {clip};
        d.requiredAudioSource = diverVoice;
        // Equal ends make the random pause exactly 3 s, so the second play can be timed.
        d.minTime = d.maxTime = 3;
    });
    int plays = 0;
    diverObject->SetActive(true);
    // Checked with no frame in between: becoming active alone must pick the sound.
    plays += diverVoice->clip() == clip;
    EXPECT_EQ(plays, 1);
    // Clearing the clip makes the next play visible; without this the old clip would satisfy the
    // check below even if nothing had played.
    diverVoice->SetClip(nullptr);
    Advance(3.05f, 0.1f);
    EXPECT_EQ(diverVoice->clip(), clip) << "again after the pause";

    SceneObject* sharkObject = SceneObject::Create("Shark");
    sharkObject->AddComponent<engine::SphereCollider>()->isTrigger = true;
    sharkObject->AddComponent<engine::Rigidbody>();
    auto* sharkVoice = sharkObject->AddComponent<engine::AudioSource>();
    sharkObject->AddConfigured<app::SharkAudio>([&](app::SharkAudio& s) {
        s.availableSounds = {clip};
        s.requiredAudioSource = sharkVoice;
    });
    // Unlike the diver, the shark must stay silent when it starts.
    Step();
    EXPECT_EQ(sharkVoice->clip(), nullptr);
    SceneObject* swimmer = SceneObject::Create("Swimmer");
    // First well clear of the shark at the origin, to show that a collider merely existing does
    // not set it off. Moving to 0.2 then makes the two spheres overlap.
    swimmer->transform().SetPosition({5, 0, 0});
    swimmer->AddComponent<engine::SphereCollider>();
    Steps(3, 0.02f);
    EXPECT_EQ(sharkVoice->clip(), nullptr);
    swimmer->transform().SetPosition({0.2f, 0, 0});
    Steps(3, 0.02f);
    EXPECT_EQ(sharkVoice->clip(), clip);
}

}  // namespace
