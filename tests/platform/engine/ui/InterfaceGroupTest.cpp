/*
 * Checks how nested interface groups pass interactability and alpha down to a button, and when
 * objects below them are told of a change. The fixture nests two groups, with the button and a
 * counting listener on the innermost object. The tests change one group at a time and read the
 * button straight afterwards, so the settings must take effect without a frame being run.
 */
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InterfaceGroup.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

// Sits on the button's object, below both groups, so a change to either one should reach it.
class GroupListener : public Component, public IInterfaceGroupChangeHandler {
public:
    int changes = 0;
    void OnInterfaceGroupChanged() override { ++changes; }
};

class InterfaceGroupTest : public testing_support::InterfaceTest {
protected:
    // Canvas > Panel (group) > Inner (group) > Button
    void SetUp() override {
        InterfaceTest::SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        panel_ = MakeImage(canvas->sceneObject(), "Panel", {0, 0}, {400, 400})->sceneObject();
        panelGroup_ = panel_->AddComponent<InterfaceGroup>();
        inner_ = MakeImage(panel_, "Inner", {0, 0}, {200, 200})->sceneObject();
        innerGroup_ = inner_->AddComponent<InterfaceGroup>();
        SceneObject* b = MakeImage(inner_, "Button", {0, 0})->sceneObject();
        button_ = b->AddComponent<Button>();
        listener_ = b->AddComponent<GroupListener>();
        button_->onClick.Add(this, [this] { ++clicks_; });
    }

    SceneObject* panel_ = nullptr;
    SceneObject* inner_ = nullptr;
    InterfaceGroup* panelGroup_ = nullptr;
    InterfaceGroup* innerGroup_ = nullptr;
    Button* button_ = nullptr;
    GroupListener* listener_ = nullptr;
    int clicks_ = 0;
};

TEST_F(InterfaceGroupTest, NonInteractableGroupDisablesEverythingBelowUnlessAChildIgnoresParents) {
    panelGroup_->SetInteractable(false);
    EXPECT_FALSE(button_->IsInteractable());
    // The button's visual state must follow the group at once, not just the answer from
    // IsInteractable.
    EXPECT_EQ(button_->currentSelectionState(), SelectionState::Disabled);
    Tap(Centre());
    EXPECT_EQ(clicks_, 0);

    // The inner group now cuts off the panel's setting, so the button works although the panel is
    // still not interactable.
    innerGroup_->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button_->IsInteractable());
    Tap(Centre());
    EXPECT_EQ(clicks_, 1);

    // A group that ignores its parents still applies its own setting.
    innerGroup_->SetInteractable(false);
    EXPECT_FALSE(button_->IsInteractable());
    // A disabled group counts for nothing.
    innerGroup_->SetEnabled(false);
    // Disabling the inner group also removes its ignore setting, so the search goes on up to the
    // panel, which is still off.
    EXPECT_FALSE(button_->IsInteractable());  // the panel's group applies again
    panelGroup_->SetInteractable(true);
    EXPECT_TRUE(button_->IsInteractable());
}

TEST_F(InterfaceGroupTest, ChangeNotificationFiresOnEveryRealChangeBelowTheGroup) {
    // Changes are counted from here because building the hierarchy may already have raised some.
    int before = listener_->changes;
    panelGroup_->SetInteractable(false);
    EXPECT_EQ(listener_->changes, before + 1);
    panelGroup_->SetInteractable(false);  // unchanged
    EXPECT_EQ(listener_->changes, before + 1);
    panelGroup_->SetAlpha(0.5f);
    panelGroup_->SetBlocksRaycasts(false);
    innerGroup_->SetIgnoreParentGroups(true);
    innerGroup_->SetEnabled(false);
    // One change came from the first call and four from the calls since: alpha, raycast blocking,
    // the ignore setting and disabling the group. The repeated value added none.
    EXPECT_EQ(listener_->changes, before + 5);
}

TEST_F(InterfaceGroupTest, AlphaCombinesDownToTheFirstGroupIgnoringParents) {
    panelGroup_->SetAlpha(0.5f);
    innerGroup_->SetAlpha(0.5f);
    auto* graphic = button_->sceneObject()->GetComponent<Graphic>();
    graphic->color = Color(1, 1, 1, 0.8f);
    // The graphic's own alpha is multiplied by both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(graphic->finalColor().a, 0.2f, 1e-6f);
    innerGroup_->SetIgnoreParentGroups(true);
    // The inner group still counts but the panel above it no longer does: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(graphic->finalColor().a, 0.4f, 1e-6f);
}

}  // namespace
