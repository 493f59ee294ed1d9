/*
 * Runs a treadmill that switches tiles on at intervals, slides them towards negative z and puts
 * them away after a lifetime. tileDictionary has an entry for each tile counted as alive, keyed by
 * tile index, while tileLine and tileLineIndex remember the run of linked tiles being laid and the
 * place reached in it. Some tests call SpawnNextTile directly to examine one choice; others
 * activate the root and advance time to measure rhythm and speed. An empty entry put into the
 * dictionary reserves a tile without activating it, which narrows the random pick.
 */
#include "app/experiences/TileTreadmill.h"
#include "tests/support/EngineTest.h"

#include <utility>
#include <vector>

using namespace engine;
using app::HabitatManager;
using app::MoveDirectionTile;
using app::TileGeneration;
using app::TileScript;

namespace {

// The flags link neighbouring tiles into a run: the first has only next, the middle ones both, the
// last only previous. {true, false}, {true, true}, {false, true} is a run of three, and {} is a
// tile on its own.
struct Flags {
    bool next = false;
    bool previous = false;
};

class TileTreadmillTest : public testing_support::EngineTest {
protected:
    // A treadmill built inactive with one tile per entry of `flags`, all put away.
    TileGeneration* MakeTreadmill(const std::vector<Flags>& flags, float cubeScale = TileGeneration::kReferenceScale) {
        // Kept inactive so nothing starts before the references are set. Tests can also change
        // settings_ before they activate the root.
        root_ = SceneObject::CreateInactive("Treadmill");
        settings_ = root_->AddComponent<HabitatManager>();
        SceneObject* list = SceneObject::Create("Tiles", &root_->transform());
        for (size_t i = 0; i < flags.size(); ++i) {
            SceneObject* tile = SceneObject::CreateInactive("Tile" + std::to_string(i), &list->transform());
            tile->AddConfigured<TileScript>([&](TileScript& t) {
                t.hasNext = flags[i].next;
                t.hasPrevious = flags[i].previous;
            });
            // Position i here matches the child order under the list, so dictionary key i means
            // tiles_[i]. The vector only grows, so a test that builds a second treadmill must
            // clear it first.
            tiles_.push_back(tile);
        }
        SceneObject* cube = SceneObject::Create("RenderCube", &root_->transform());
        cube->transform().SetLocalScale({cubeScale, 1, 1});
        return treadmill_ = root_->AddConfigured<TileGeneration>([&](TileGeneration& t) {
            t.manager = settings_;
            t.tileList = list;
            t.renderCube = cube;
        });
    }
    // Goes by the active objects, not by the dictionary, so tiles that a test merely reserved are
    // not included.
    std::vector<int> Alive() const {
        std::vector<int> alive;
        for (size_t i = 0; i < tiles_.size(); ++i) {
            if (tiles_[i]->activeSelf()) alive.push_back(static_cast<int>(i));
        }
        return alive;
    }
    // Records, frame by frame, which tile became active at which time.
    std::vector<std::pair<int, float>> RecordSpawns(float seconds, float dt = 1.f / 60.f) {
        std::vector<std::pair<int, float>> spawns;
        std::vector<bool> was(tiles_.size(), false);
        // Adding a half before the cut to int keeps a quotient such as 99.9999 at 100 frames.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int f = 0; f < frames; ++f) {
            Step(dt);
            for (size_t i = 0; i < tiles_.size(); ++i) {
                // Only the change from inactive to active counts, so a tile that is put away and
                // laid again is recorded twice.
                if (tiles_[i]->activeSelf() && !was[i]) spawns.emplace_back(static_cast<int>(i), Time::time());
                was[i] = tiles_[i]->activeSelf();
            }
        }
        return spawns;
    }

    SceneObject* root_ = nullptr;
    HabitatManager* settings_ = nullptr;
    TileGeneration* treadmill_ = nullptr;
    std::vector<SceneObject*> tiles_;
};

TEST_F(TileTreadmillTest, RunIsFoundFromAnyMemberAndLaidInOrder) {
    // Tiles 4, 5, 6 form a run; the others are held alive so the picker draws among the run.
    MakeTreadmill({{}, {}, {}, {}, {true, false}, {true, true}, {false, true}, {}});
    root_->SetActive(true);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        // Choices go by the dictionary, so emptying it frees 4, 5 and 6 again although their
        // objects were not switched off. tileLine is not reset, because each pass must end with it
        // empty.
        treadmill_->tileDictionary.clear();
        // Only the three run members stay free. Whichever of them a seed draws, laying has to
        // begin at 4.
        for (int i : {0, 1, 2, 3, 7}) treadmill_->tileDictionary[i] = {};
        std::vector<int> laid;
        for (int spawn = 0; spawn < 3; ++spawn) {
            // The key missing from this copy after the call is the tile just laid. A call that
            // lays nothing leaves the list short and fails the comparison below.
            const auto before = treadmill_->tileDictionary;
            treadmill_->SpawnNextTile();
            for (auto& [index, routine] : treadmill_->tileDictionary) {
                if (!before.contains(index)) laid.push_back(index);
            }
        }
        EXPECT_EQ(laid, (std::vector<int>{4, 5, 6}));
        EXPECT_TRUE(treadmill_->tileLine.empty()) << "the run is finished after its last tile";
    }
}

TEST_F(TileTreadmillTest, RunTilesActivateAtThreeConsecutiveSpawnTimes) {
    MakeTreadmill({{}, {}, {}, {}, {true, false}, {true, true}, {false, true}, {}});
    root_->SetActive(true);
    for (int i = 0; i < 4; ++i) treadmill_->tileDictionary[i] = {};
    treadmill_->tileDictionary[7] = {};
    Random::InitState(9);
    // At one spawn every 2 s, five seconds cover three of them, near 0, 2 and 4 s.
    const auto spawns = RecordSpawns(5.f, 0.05f);
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_EQ(spawns[0].first, 4);
    EXPECT_EQ(spawns[1].first, 5);
    EXPECT_EQ(spawns[2].first, 6);
    // One frame of 0.05 s is allowed for, plus a little rounding.
    EXPECT_NEAR(spawns[1].second - spawns[0].second, 2.f, 0.051f);
    EXPECT_NEAR(spawns[2].second - spawns[1].second, 2.f, 0.051f);
}

TEST_F(TileTreadmillTest, TileWithoutFlagsIsLaidAloneAndTheNextSpawnStartsANewRun) {
    MakeTreadmill(std::vector<Flags>(8));
    root_->SetActive(true);
    Random::InitState(3);
    // No frame has run since activation, so the single active tile expected below comes from this
    // call.
    treadmill_->SpawnNextTile();
    EXPECT_TRUE(treadmill_->tileLine.empty());
    EXPECT_EQ(Alive().size(), 1u);
    treadmill_->SpawnNextTile();
    EXPECT_EQ(Alive().size(), 2u) << "a new run picks a tile that is not alive";
}

TEST_F(TileTreadmillTest, WithDefaultsATileLivesTenSecondsAndOneSpawnsEveryTwo) {
    MakeTreadmill(std::vector<Flags>(10));
    root_->SetActive(true);
    // -1 means not seen yet. Only the first appearance and first disappearance of a tile are kept.
    std::vector<float> on(10, -1), off(10, -1);
    size_t most = 0;
    // 480 frames of 0.05 s make 24 s, long enough for the earliest tiles to finish a life of 10 s.
    for (int f = 0; f < 24 * 20; ++f) {
        Step(0.05f);
        for (int i = 0; i < 10; ++i) {
            if (tiles_[i]->activeSelf() && on[i] < 0) on[i] = Time::time();
            if (!tiles_[i]->activeSelf() && on[i] >= 0 && off[i] < 0) off[i] = Time::time();
        }
        most = std::max(most, Alive().size());
    }
    std::vector<float> starts;
    for (int i = 0; i < 10; ++i) {
        // Skips tiles never laid and tiles still out at the end, whose lifetime is unknown.
        if (on[i] < 0 || off[i] < 0) continue;
        starts.push_back(on[i]);
        EXPECT_NEAR(off[i] - on[i], 10.f, 0.11f) << "tile " << i;
    }
    std::sort(starts.begin(), starts.end());
    // With fewer entries the loop below would compare little or nothing and still pass.
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 2.f, 0.051f);
    // A life of 10 s with a spawn every 2 s gives five tiles at once; a sixth may overlap while
    // the oldest is being put away.
    EXPECT_LE(most, 6u);
}

TEST_F(TileTreadmillTest, SlidingSpeedScalesWithTheRenderCube) {
    // Speed is proportional to the cube's x scale: 2 * 28.8 / 14.4 = 4 and 2 * 7.2 / 14.4 = 1.
    const std::pair<float, float> cases[] = {{14.4f, 2.f}, {28.8f, 4.f}, {7.2f, 1.f}};
    for (auto [scale, speed] : cases) {
        SCOPED_TRACE(scale);
        tiles_.clear();
        MakeTreadmill({{}}, scale);
        root_->SetActive(true);
        Step(0.1f);  // spawns at zero and slides through the first frame's end
        const float z0 = tiles_[0]->transform().localPosition().z;
        // Ten frames of 0.1 s make one second, so the distance covered equals the speed.
        Steps(10, 0.1f);
        EXPECT_NEAR(tiles_[0]->transform().localPosition().z - z0, -speed, 1e-3f);
        Destroy(root_);
        Step();
    }
}

TEST_F(TileTreadmillTest, SlidingDistanceIsTheSameAtAnyFrameRate) {
    float moved[2];
    int k = 0;
    for (float dt : {1.f / 30.f, 1.f / 120.f}) {
        tiles_.clear();
        MakeTreadmill({{}});
        root_->SetActive(true);
        Step(dt);
        const float z0 = tiles_[0]->transform().localPosition().z;
        Advance(3.f, dt);
        moved[k++] = tiles_[0]->transform().localPosition().z - z0;
        Destroy(root_);
        Step();
    }
    EXPECT_NEAR(moved[0], moved[1], 1e-2f);
    // Two units a second for 3 s. Without this check, two tiles that never moved would also count
    // as equal.
    EXPECT_NEAR(moved[0], -6.f, 1e-2f);
}

TEST_F(TileTreadmillTest, WhenEveryTileIsAliveTheSpawnIsSkipped) {
    MakeTreadmill(std::vector<Flags>(2));
    // Long enough that no tile expires during the test and frees its place.
    settings_->tileDestroyTime = 100;
    root_->SetActive(true);
    // The spawns near 0 and 2 s use up both tiles; those near 4 and 6 s find none free and must
    // add nothing.
    Advance(7.f, 0.05f);
    EXPECT_EQ(Alive().size(), 2u);
    EXPECT_EQ(treadmill_->tileDictionary.size(), 2u);
}

TEST_F(TileTreadmillTest, RunReachingATileStillAliveIsGivenUpForANewRun) {
    MakeTreadmill({{true, false}, {false, true}, {}});
    root_->SetActive(true);
    treadmill_->tileDictionary[1] = {};  // alive from an earlier run
    treadmill_->tileLine = {0, 1};
    // Points at the second tile of the run, as if the first had been laid before. That tile is
    // already taken, so the run cannot go on.
    treadmill_->tileLineIndex = 1;
    Random::InitState(1);
    treadmill_->SpawnNextTile();
    // The new pick is tile 0 or tile 2, and either adds exactly one entry beside tile 1.
    EXPECT_EQ(treadmill_->tileDictionary.size(), 2u);
    EXPECT_FALSE(tiles_[1]->activeSelf()) << "the alive tile is not restarted";
}

TEST_F(TileTreadmillTest, DeactivatingTheTreadmillFreesItsTilesForTheNextStart) {
    MakeTreadmill(std::vector<Flags>(6));
    root_->SetActive(true);
    Advance(5.f, 0.05f);
    ASSERT_FALSE(treadmill_->tileDictionary.empty());
    // Clean-up must happen within this call, as no frame is stepped before the checks.
    root_->SetActive(false);
    EXPECT_TRUE(treadmill_->tileDictionary.empty());
    EXPECT_FALSE(treadmill_->tileManagement);
    EXPECT_TRUE(Alive().empty());

    root_->SetActive(true);
    EXPECT_TRUE(treadmill_->tileManagement) << "shown again, the floor runs on";
    treadmill_->StartTiles();
    const RoutineHandle running = treadmill_->tileManagement;
    treadmill_->StartTiles();
    EXPECT_EQ(treadmill_->tileManagement, running) << "a second start keeps the running routine";
    // Still no frame since reactivation: the first tile is laid as soon as the routine starts, and
    // the extra StartTiles calls have added none.
    EXPECT_EQ(Alive().size(), 1u);
    // Just past 4 s, so the spawns at 2 and 4 s join the first tile.
    Advance(4.1f, 0.05f);
    EXPECT_EQ(Alive().size(), 3u);
}

TEST_F(TileTreadmillTest, InitialTilesSlideAwayAndAreHiddenAfterTheLifetime) {
    HabitatManager* settings = SceneObject::Create("Settings")->AddComponent<HabitatManager>();
    settings->tileDestroyTime = 3;
    SceneObject* block = SceneObject::Create("InitialTiles");
    auto* mover = block->AddConfigured<MoveDirectionTile>([&](MoveDirectionTile& m) { m.manager = settings; });
    mover->StartMovement();
    Advance(1.f, 0.05f);
    EXPECT_NEAR(block->transform().localPosition().z, -2.f, 1e-3f);
    // Brings the total to 3.05 s, one frame beyond the lifetime of 3 s.
    Advance(2.05f, 0.05f);
    EXPECT_FALSE(block->activeSelf());

    block->transform().SetLocalPosition(Vec3::zero);
    block->SetActive(true);
    mover->StartMovement();
    Advance(1.f, 0.05f);
    EXPECT_EQ(block->transform().localPosition(), Vec3::zero) << "a recorded routine blocks a second start";
    // Hiding the block did not clear its record, so this call is needed before each restart.
    // Afterwards the same start moves it 2 units in a second again.
    mover->ClearMovementRoutine();
    mover->StartMovement();
    Advance(1.f, 0.05f);
    EXPECT_NEAR(block->transform().localPosition().z, -2.f, 1e-3f);
}

}  // namespace
