/*
 * Checks how the canvas controller on a camera rig shows and hides its interface groups. A group
 * has a parent object and a list of variants, phone first and goggles second. The group is picked
 * by canvas type and the variant by the current control mode. The fixture builds the rig first and
 * then adds the controller to it, after which the tests change the mode, change the camera or call
 * the controller, and read the objects' own active flags and transforms.
 */
#include "app/camera/CameraRigCanvasController.h"
#include "tests/app/camera/CameraRigFixture.h"

using namespace engine;
using app::CameraRigCanvasController;
using app::CameraRigUICanvas;
using app::ExperienceControlType;
using Type = app::CameraRigCanvasController::canvasType;

namespace {

class CameraRigCanvasTest : public app_test::CameraRigFixture {
protected:
    struct Group {
        SceneObject* parent;
        SceneObject* phone;
        SceneObject* goggles;
    };

    // The rig with its canvas controller and two groups (scan, photoOp), all shown to begin
    // with so that creation has something to hide.
    void MakeRigWithCanvases() {
        // Has to come first, because the controller is added to the rig object that this creates.
        MakeRig();
        reticle_ = SceneObject::Create("Reticle");
        for (const char* name : {"Scan", "PhotoOp"}) {
            SceneObject* parent = SceneObject::Create(name);
            groups_.push_back({parent, SceneObject::Create("Phone", &parent->transform()),
                               SceneObject::Create("Goggles", &parent->transform())});
        }
        controller_ = rigObject_->AddConfigured<CameraRigCanvasController>(
            [this](CameraRigCanvasController& c) {
                c.reticle = reticle_;
                for (const Group& g : groups_) {
                    CameraRigUICanvas group;
                    group.uiParent = g.parent;
                    // The position in this list is the control mode: index 0 is shown for phone,
                    // index 1 for goggles. In the same way a group's position in uiCanvases is its
                    // canvas type, so Scan is 0 and PhotoOp is 1.
                    group.canvases = {g.phone, g.goggles};
                    c.uiCanvases.push_back(group);
                }
            });
    }

    CameraRigCanvasController* controller_ = nullptr;
    SceneObject* reticle_ = nullptr;
    std::vector<Group> groups_;
};

TEST_F(CameraRigCanvasTest, CreationHidesEveryGroupAndPicksThePhoneScanVariant) {
    MakeRigWithCanvases();
    // The flags are each object's own, so a variant can be switched on while its hidden parent
    // keeps it out of sight, as with the phone variant of Scan below.
    for (const Group& g : groups_) EXPECT_FALSE(g.parent->activeSelf());
    EXPECT_TRUE(groups_[0].phone->activeSelf());
    EXPECT_FALSE(groups_[0].goggles->activeSelf());
    EXPECT_FALSE(groups_[1].phone->activeSelf());
    EXPECT_FALSE(groups_[1].goggles->activeSelf());
}

TEST_F(CameraRigCanvasTest, ModeChangeFlipsOnlyGroupsWithAShownVariant) {
    // The rule behind the table: if at least one variant is shown, both flags are inverted,
    // otherwise nothing changes. So (true, true) becomes (false, false), while (false, false)
    // stays as it is.
    const struct {
        bool phone, goggles;  // before the change
        bool phoneAfter, gogglesAfter;
    } cases[] = {
        {true, false, false, true},
        {false, true, true, false},
        {false, false, false, false},  // nothing shown stays hidden
        {true, true, false, false},    // both shown end both hidden
    };
    MakeRigWithCanvases();
    for (const auto& c : cases) {
        groups_[1].phone->SetActive(c.phone);
        groups_[1].goggles->SetActive(c.goggles);
        // Asks for the mode that is not current, so every case brings a real change, whichever
        // mode the previous case left behind.
        SetMode(build_->controlType() == ExperienceControlType::Phone
                    ? ExperienceControlType::Goggles
                    : ExperienceControlType::Phone);
        EXPECT_EQ(groups_[1].phone->activeSelf(), c.phoneAfter);
        EXPECT_EQ(groups_[1].goggles->activeSelf(), c.gogglesAfter);
    }
}

TEST_F(CameraRigCanvasTest, CameraChangeSocketsTheReticleAndEveryGroupUnderTheNewCamera) {
    MakeRigWithCanvases();
    // The reticle is moved and one group is scaled so that the reset to an identity pose under the
    // new camera can be seen.
    reticle_->transform().SetLocalPosition({0, 0, 2});
    groups_[0].parent->transform().SetLocalScale({3, 3, 3});
    rig_->SetupCamera(true, false);
    for (SceneObject* o : {reticle_, groups_[0].parent, groups_[1].parent}) {
        EXPECT_EQ(o->transform().parent(), &ar_->transform());
        EXPECT_TRUE(Math::ApproxEqual(o->transform().localPosition(), Vec3::zero));
        EXPECT_TRUE(Math::ApproxEqual(o->transform().localScale(), Vec3::one));
    }
}

TEST_F(CameraRigCanvasTest, ActivateUIShowsOneGroupAndOverlaysFollowTheMode) {
    MakeRigWithCanvases();
    controller_->ActivateUI(Type::photoOp);
    EXPECT_FALSE(groups_[0].parent->activeSelf());
    EXPECT_TRUE(groups_[1].parent->activeSelf());

    // Neither PhotoOp variant is shown yet, so the mode change alone leaves both hidden. The
    // goggles variant seen below comes from the overlay call.
    SetMode(ExperienceControlType::Goggles);
    controller_->ActivateOverlayUI(Type::photoOp);
    EXPECT_FALSE(groups_[1].phone->activeSelf());
    EXPECT_TRUE(groups_[1].goggles->activeSelf());
    controller_->DeactivateOverlayUI(Type::photoOp);
    EXPECT_FALSE(groups_[1].goggles->activeSelf());

    // Hiding the overlay left the group's parent active; this call hides the parent.
    controller_->DeactivateUI();
    EXPECT_FALSE(groups_[1].parent->activeSelf());
}

TEST_F(CameraRigCanvasTest, AGroupTypeOrModeBeyondTheListsIsLoggedNotFollowed) {
    MakeRigWithCanvases();
    // Leaves PhotoOp with its phone variant alone, so index 1 for goggles is past the end of the
    // list.
    controller_->uiCanvases[1].canvases.pop_back();
    SetMode(ExperienceControlType::Goggles);
    LogCapture capture;
    controller_->ActivateOverlayUI(Type::photoOp);
    // Removed only after the overlay call, since that call needs the group to exist in order to
    // reach the missing variant. One group is left now, and type 1 is past the end.
    controller_->uiCanvases.pop_back();
    controller_->ActivateUI(Type::photoOp);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "has no variant for control mode"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "has no interface group of type 1"));
}

}  // namespace
