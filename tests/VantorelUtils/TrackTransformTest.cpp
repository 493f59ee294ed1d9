/*
 * Checks how one transform follows another: which properties and axes are copied, how offsets are
 * turned, how lag smooths the approach and what happens while the tracker is disabled. The fixture
 * makes a source and a receiver, and Track attaches the tracker that links them. Options are
 * mostly set after that call and before the next frame or UpdateTracking, which is when the
 * receiver moves. Tests that loop over several trackers destroy each one at once, so that two
 * never drive the same receiver.
 */
#include "VantorelUtils/MonoMaster.h"
#include "VantorelUtils/TrackTransform.h"
#include "tests/support/EngineTest.h"

#include <cmath>

using namespace engine;
using Vantorel::Utils::TrackTransform;

namespace {

class TrackTransformTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        source_ = SceneObject::Create("Source");
        receiver_ = SceneObject::Create("Receiver");
        // The height of 5 differs from every source height used here, so an axis that was left
        // alone can be told from one that was copied.
        receiver_->transform().SetPosition({0, 5, 0});
    }
    // The default mask of -1 has every bit set and so includes all axes.
    TrackTransform* Track(int properties, int mask = -1) {
        return TrackTransform::Track(&source_->transform(), &receiver_->transform(), properties, mask);
    }
    SceneObject* source_ = nullptr;
    SceneObject* receiver_ = nullptr;
};

TEST_F(TrackTransformTest, PositionMaskXZFollowsHorizontallyAndKeepsOwnHeight) {
    Track(TrackTransform::Position, TrackTransform::X | TrackTransform::Z);
    source_->transform().SetPosition({3, -2, 7});
    Step();
    // x and z come from the source, while y keeps the receiver's 5 and ignores the source's -2.
    EXPECT_EQ(receiver_->transform().position(), Vector3(3, 5, 7));
}

TEST_F(TrackTransformTest, OffsetSpacesTurnAndScaleTheOffset) {
    source_->transform().SetPosition({1, 0, 0});
    source_->transform().SetRotation(Math::Euler(0, 90, 0));
    source_->transform().SetLocalScale({2, 2, 2});
    receiver_->transform().SetRotation(Math::Euler(0, -90, 0));
    // The offset is (0,0,1) and the source stands at (1,0,0). World adds it as it is, giving
    // (1,0,1). Target turns it by 90 degrees onto +x and doubles it, so 1 + 2 gives 3. This turns
    // it by the receiver's -90 degrees onto -x, so 1 - 1 gives 0.
    const std::pair<TrackTransform::OffsetSpace, Vector3> cases[] = {
        {TrackTransform::OffsetSpace::World, {1, 0, 1}},
        {TrackTransform::OffsetSpace::Target, {3, 0, 0}},  // forward of the target, twice as long
        {TrackTransform::OffsetSpace::This, {0, 0, 0}},    // the receiver's forward is -x
    };
    for (auto [space, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(space));
        TrackTransform* t = Track(TrackTransform::Position);
        t->positionOffset = {0, 0, 1};
        t->positionOffsetSpace = space;
        // Called directly so that each case is placed without running a frame. Only the position
        // is tracked, so the receiver keeps its -90 degree turn for the last case.
        t->UpdateTracking();
        EXPECT_TRUE(Math::ApproxEqual(receiver_->transform().position(), expected))
            << receiver_->transform().position().x << "," << receiver_->transform().position().z;
        DestroyImmediate(t);
    }
}

TEST_F(TrackTransformTest, ReverseRelationshipMovesTheTargetAndNotThisObject) {
    TrackTransform* t = Track(TrackTransform::Position | TrackTransform::Rotation | TrackTransform::Scale);
    t->reverseTargetRelationship = true;
    receiver_->transform().SetPosition({4, 4, 4});
    receiver_->transform().SetLocalScale({3, 3, 3});
    Step();
    EXPECT_EQ(source_->transform().position(), Vector3(4, 4, 4));
    EXPECT_EQ(source_->transform().localScale(), Vector3(3, 3, 3));
    // The receiver must keep its own place, which shows that values flow one way only and are not
    // copied back.
    EXPECT_EQ(receiver_->transform().position(), Vector3(4, 4, 4));
}

TEST_F(TrackTransformTest, TrackJustOncePlacesOnceAndThenLeavesAlone) {
    TrackTransform* t = Track(TrackTransform::Position);
    // Set after Track but before the first frame, so that frame makes the one placement at (1,1,1)
    // and the later move to (9,9,9) is ignored.
    t->trackJustOnce = true;
    source_->transform().SetPosition({1, 1, 1});
    Step();
    EXPECT_TRUE(t->hasBeenTracked);
    source_->transform().SetPosition({9, 9, 9});
    Steps(3);
    EXPECT_EQ(receiver_->transform().position(), Vector3(1, 1, 1));
}

TEST_F(TrackTransformTest, ParentingMakesTheReceiverAChildKeepingItsPlaceThenCopies) {
    source_->transform().SetPosition({2, 0, 0});
    // Parenting happens while the component is being added, so target and parentToTransform must
    // be set by then.
    receiver_->AddConfigured<TrackTransform>([&](TrackTransform& t) {
        t.target = source_;
        t.parentToTransform = true;
        t.properties = TrackTransform::Position;
    });
    EXPECT_EQ(receiver_->transform().parent(), &source_->transform()) << "parented when created";
    // Parenting keeps the world position: under a parent at (2,0,0) the receiver's local position
    // becomes (-2,5,0). The copy to the source's place waits for the first frame.
    EXPECT_EQ(receiver_->transform().position(), Vector3(0, 5, 0));
    Step();
    EXPECT_EQ(receiver_->transform().position(), Vector3(2, 0, 0));
}

TEST_F(TrackTransformTest, ZeroLagSnapsEveryStep) {
    Track(TrackTransform::Position);
    // The comparison is exact, and the last jump covers about a million units, so even a tiny
    // share of the distance left open would show.
    for (float x : {1.f, -40.f, 1e6f}) {
        source_->transform().SetPosition({x, 0, 0});
        Step();
        EXPECT_EQ(receiver_->transform().position(), Vector3(x, 0, 0));
    }
}

// The approach per second is the lag's: 0.01 closes 99% of the way in one second, whatever
// the frame rate.
TEST_F(TrackTransformTest, LagClosesTheSameShareOfTheDistancePerSecondAtAnyFrameRate) {
    for (float dt : {1.f / 20.f, 1.f / 60.f, 1.f / 144.f}) {
        SCOPED_TRACE(dt);
        receiver_->transform().SetPosition({0, 0, 0});
        receiver_->transform().SetRotation(QuatIdentity());
        source_->transform().SetPosition({100, 0, 0});
        source_->transform().SetRotation(Math::Euler(0, 90, 0));
        TrackTransform* t = Track(TrackTransform::Position | TrackTransform::Rotation);
        t->positionLag = 0.01f;
        t->rotationLag = 0.01f;
        t->upDirection = TrackTransform::OffsetSpace::World;
        // For one second to leave 0.01 of the distance at any rate, each frame has to leave 0.01
        // raised to dt. At 20 frames per second that is about 0.794 per frame, and 0.794 to the
        // 20th is 0.01, so 100 units end near 99.
        Advance(1.f, dt);
        EXPECT_NEAR(receiver_->transform().position().x, 99.f, 0.05f);
        // One percent of the 90 degree turn is about 0.9 degrees. The upper bound shows that the
        // rotation nearly arrived, the lower one that it lagged and did not snap.
        EXPECT_LT(Math::Angle(receiver_->transform().rotation(), source_->transform().rotation()), 2.f);
        EXPECT_GT(Math::Angle(receiver_->transform().rotation(), source_->transform().rotation()), 0.1f);
        DestroyImmediate(t);
    }
}

TEST_F(TrackTransformTest, HostileLagSnapsInsteadOfPoisoningThePosition) {
    // These values all lie outside the range 0 to 1. Raising -3 to a fractional frame time, for
    // instance, gives NaN, and a NaN written once to the position would carry into every later
    // blend that starts from it.
    for (float lag : {std::nanf(""), -3.f, 5.f, INFINITY}) {
        SCOPED_TRACE(lag);
        receiver_->transform().SetPosition({0, 0, 0});
        source_->transform().SetPosition({1, 2, 3});
        TrackTransform* t = Track(TrackTransform::Position);
        t->positionLag = lag;
        Step();
        const Vector3 p = receiver_->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        DestroyImmediate(t);
    }
}

TEST_F(TrackTransformTest, ForceMaintainUpKeepsTheReceiverLevel) {
    source_->transform().SetRotation(Math::Euler(-40, 30, 0));  // looking up and to the right
    TrackTransform* t = Track(TrackTransform::Rotation);
    t->upDirection = TrackTransform::OffsetSpace::World;
    t->forceMaintainUp = true;
    // Half a turn about the up axis makes the receiver face away from the source's heading. The
    // expected direction is therefore the source's forward with y dropped, normalized and negated.
    t->rotationOffset = {0, 180, 0};
    Step();
    const Vector3 forward = receiver_->transform().forward();
    EXPECT_NEAR(forward.y, 0.f, 1e-5f);
    EXPECT_NEAR(Math::Angle(forward, -Math::Normalized({source_->transform().forward().x, 0, source_->transform().forward().z})), 0.f, 0.05f);
}

TEST_F(TrackTransformTest, DisabledWithTrackWhenDisabledKeepsFollowingWithoutDoubleSteps) {
    TrackTransform* t = Track(TrackTransform::Position);
    t->positionLag = 0.5f;
    t->trackWhenDisabled = true;
    // Steps per frame are counted by the share of the distance closed in one frame.
    auto closedInOneFrame = [&] {
        // Both ends are reset to a distance of exactly 1, so the x read back is the share closed
        // in that frame. An extra step within the frame would make it larger.
        receiver_->transform().SetPosition({0, 0, 0});
        source_->transform().SetPosition({1, 0, 0});
        Step(0.1f);
        return receiver_->transform().position().x;
    };
    const float enabled = closedInOneFrame();
    t->SetEnabled(false);
    EXPECT_NEAR(closedInOneFrame(), enabled, 1e-5f) << "the dispatcher runs the same two steps";
    // Each switch hands the stepping over between the component and the dispatcher. A registration
    // left behind by one of them would add steps and raise the measured share.
    t->SetEnabled(true);
    t->SetEnabled(false);
    t->SetEnabled(true);
    EXPECT_NEAR(closedInOneFrame(), enabled, 1e-5f) << "enabled again: no extra registrations";
    // Destroyed while disabled, which is when the dispatcher drives it. A registration that
    // outlived the component would make the dispatcher step a destroyed object.
    t->SetEnabled(false);
    Destroy(t);
    Step();
    source_->transform().SetPosition({7, 0, 0});
    Step();
    EXPECT_NE(receiver_->transform().position().x, 7.f) << "destroyed: no step runs";
}

TEST_F(TrackTransformTest, DisabledWithoutTrackWhenDisabledStops) {
    TrackTransform* t = Track(TrackTransform::Position);
    t->SetEnabled(false);
    source_->transform().SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(receiver_->transform().position(), Vector3(0, 5, 0));
}

TEST_F(TrackTransformTest, MissingTargetIsIdleAndADestroyedOneStopsTracking) {
    TrackTransform* t = Track(TrackTransform::Position);
    Destroy(source_);
    Step();
    // Put back at a known place, because the frame in which the source was destroyed may still
    // have moved the receiver.
    receiver_->transform().SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_FALSE(t->target);
    EXPECT_EQ(receiver_->transform().position(), Vector3(0, 5, 0));
}

}  // namespace
