/*
 * Tests how AppManager moves from one experience to the next: it closes the open one, waits for
 * that close to finish, then opens the requested one and raises the changed event. TestExperience
 * counts its opens and closes and can hold a close back, which lets the tests act in the middle of
 * a switch. The quiz takes a longer path, since its controller is in a scene of its own and is
 * found through an identifier once that scene is loaded. Other tests cover the controller
 * registry, re-parenting content and the endless runner's visibility.
 */
#include "VantorelUtils/PersistentId.h"
#include "app/core/AppManager.h"
#include "app/core/BuildSetup.h"
#include "app/core/EndlessRunnerManager.h"
#include "tests/app/core/TestExperience.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using app::AppManager;
using app::BuildSetup;
using app::Experience;
using app::ExperienceControlType;
using app::ExperienceManager;
using app_test::TestExperience;

namespace {

class AppManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Registered before the engine starts. The callback runs when the scene is loaded, so the
        // quiz controller does not exist until a test opens the quiz.
        SceneManager::RegisterScene("Quiz", [](Scene&) {
            SceneObject* quiz = SceneObject::Create("QuizController");
            quiz->AddConfigured<Vantorel::Utils::PersistentId>([](auto& id) { id.guid = "quiz-controller"; });
            quiz->AddConfigured<TestExperience>([](TestExperience& t) { t.experience = Experience::Quiz; });
        });
        EngineTest::SetUp();
    }

    // Called by each test that needs it and not from SetUp, because some tests depend on there
    // being no AppManager.
    void StartManager() {
        build_ = SceneObject::Create("BuildSetup")->AddComponent<BuildSetup>();
        manager_ = SceneObject::Create("AppManager")->AddComponent<AppManager>();
        // Stores what the manager reports at the moment of the event, so changes_ shows both the
        // order of the switches and that the new experience was already current.
        manager_->onExperienceChanged.Add(this, [this] { changes_.push_back(manager_->CurrentExperience()); });
    }
    // Call this after StartManager when the controller should wait for the manager; without a
    // manager it opens itself on creation. With holdClose set, a close stays pending until the
    // test calls FinishClose().
    TestExperience* AddExperience(Experience e, bool holdClose = false) {
        return SceneObject::Create(std::string(app::ExperienceName(e)))->AddConfigured<TestExperience>([&](TestExperience& t) {
            t.experience = e;
            t.holdClose = holdClose;
        });
    }

    BuildSetup* build_ = nullptr;
    AppManager* manager_ = nullptr;
    std::vector<Experience> changes_;
};

TEST_F(AppManagerTest, FirstOpenWithNothingOpenOpensAtOnceAndRaisesChangedOnce) {
    StartManager();
    TestExperience* menu = AddExperience(Experience::Menu);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::None);
    EXPECT_EQ(menu->opens, 0);  // AppManager exists, so the controller waits to be opened

    LogCapture capture;
    manager_->OpenExperience(Experience::Menu);
    EXPECT_EQ(menu->opens, 1);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);
    EXPECT_EQ(changes_, std::vector<Experience>{Experience::Menu});
    EXPECT_FALSE(capture.Contains("NULL REF")) << "nothing open before the first open is the normal start";
}

TEST_F(AppManagerTest, AnOpenExperienceThatIsGoneIsReportedWhenTheNextOneOpens) {
    StartManager();
    TestExperience* menu = AddExperience(Experience::Menu);
    TestExperience* photo = AddExperience(Experience::PhotoOp);
    manager_->OpenExperience(Experience::Menu);
    Destroy(menu->sceneObject());
    // The object goes away in this step, so menu must not be used from here on.
    Step();
    LogCapture capture;
    manager_->OpenExperience(Experience::PhotoOp);
    EXPECT_TRUE(capture.Contains("NULL REF - In OpenNextExperience"));
    EXPECT_EQ(photo->opens, 1);
}

TEST_F(AppManagerTest, OpeningTheOpenExperienceClosesAndReopensIt) {
    StartManager();
    TestExperience* menu = AddExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Menu);
    EXPECT_EQ(menu->closes, 1);
    // One open from each request. The second request is not skipped as already satisfied, and it
    // raises the changed event again.
    EXPECT_EQ(menu->opens, 2);
    EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(AppManagerTest, DuringAPendingCloseTheLastRequestWins) {
    StartManager();
    TestExperience* menu = AddExperience(Experience::Menu, /*holdClose=*/true);
    TestExperience* video = AddExperience(Experience::VRVideoPlayer);
    TestExperience* photo = AddExperience(Experience::PhotoOp);
    manager_->OpenExperience(Experience::Menu);

    manager_->OpenExperience(Experience::VRVideoPlayer);
    // Menu is still closing, so this request replaces the waiting VRVideoPlayer instead of queuing
    // behind it.
    manager_->OpenExperience(Experience::PhotoOp);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);
    EXPECT_EQ(photo->opens, 0);

    // Completing the close is what triggers the next open, within this same call, so no step is
    // needed before the checks.
    menu->FinishClose();
    EXPECT_EQ(video->opens, 0);
    EXPECT_EQ(photo->opens, 1);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::PhotoOp);
    // VRVideoPlayer is absent because the changed event is raised on opening and not when a
    // request is made.
    EXPECT_EQ(changes_, (std::vector<Experience>{Experience::Menu, Experience::PhotoOp}));
}

TEST_F(AppManagerTest, WithNoRegisteredControllerTheOpenOneClosesAndNothingOpens) {
    StartManager();
    TestExperience* menu = AddExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Anatomy_Shark);
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(menu->opens, 1);
    // Although Menu has been closed, it remains the current experience, because that value moves
    // on only when another one opens.
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);
    EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(AppManagerTest, ANextExperienceDestroyedBeforeItOpensIsReportedAndNotOpened) {
    StartManager();
    AddExperience(Experience::Menu, /*holdClose=*/true);
    TestExperience* video = AddExperience(Experience::VRVideoPlayer);
    manager_->OpenExperience(Experience::Menu);
    manager_->OpenExperience(Experience::VRVideoPlayer);
    // Destroyed while Menu's close is pending, so the manager holds a next experience that is gone
    // by the time it is needed.
    Destroy(video->sceneObject());
    Step();
    LogCapture capture;
    // The active experience is still Menu here. The cast is needed because FinishClose() belongs
    // to the test class and not to the base type.
    static_cast<TestExperience*>(manager_->activeExperience.get())->FinishClose();
    EXPECT_TRUE(capture.Contains("ACTIVE EXP NULL REF"));
    // The single event is from opening Menu at the start.
    EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(AppManagerTest, QuizForcesPhoneOnceThenOpensTheControllerFoundThroughItsIdentifier) {
    StartManager();
    manager_->quizReference.guid = "quiz-controller";
    TestExperience* menu = AddExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Menu);
    // Starts from Goggles so that being forced to Phone is a real change. The listener is added
    // after this line, so it does not record the Goggles change itself.
    build_->SetControlType(ExperienceControlType::Goggles);
    std::vector<ExperienceControlType> modes;
    build_->OnViewModeChanged.Add(this, [&](ExperienceControlType t) { modes.push_back(t); });

    manager_->OpenExperience(Experience::Quiz);
    EXPECT_EQ(modes, std::vector<ExperienceControlType>{ExperienceControlType::Phone});
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);  // the quiz scene is not in yet
    // The scene arrives during this step; after that the manager can resolve the identifier, close
    // Menu and open the quiz.
    Step();
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Quiz);
    auto* quiz = SceneObject::Find("QuizController")->GetComponent<TestExperience>();
    EXPECT_EQ(manager_->activeExperience, quiz);
    EXPECT_EQ(quiz->opens, 1);

    // Already in Phone mode: no further mode event.
    manager_->OpenExperience(Experience::Quiz);
    Step();
    // Still the one event from the first opening, since setting a mode that is already active
    // raises nothing.
    EXPECT_EQ(modes.size(), 1u);
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Quiz);
}

TEST_F(AppManagerTest, QuizWhoseReferenceDoesNotResolveIsReportedAndNothingOpens) {
    StartManager();
    // No object carries this identifier, so the lookup fails even though the quiz scene itself is
    // registered.
    manager_->quizReference.guid = "no-such-object";
    TestExperience* menu = AddExperience(Experience::Menu);
    manager_->OpenExperience(Experience::Menu);
    LogCapture capture;
    manager_->OpenExperience(Experience::Quiz);
    Step();
    EXPECT_TRUE(capture.Contains("NULL REF - Load Quiz #2"));
    // The open experience is closed before the failure is known, so Menu ends up closed with
    // nothing in its place.
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(changes_.size(), 1u);
}

TEST_F(AppManagerTest, ControllerInASceneWithoutAppManagerOpensItself) {
    // StartManager was not called, so the controller finds no manager and opens at once, without a
    // step.
    TestExperience* alone = AddExperience(Experience::Natural_Habitat);
    EXPECT_EQ(alone->opens, 1);
    EXPECT_FALSE(AppManager::IsAvailable());
}

TEST_F(AppManagerTest, RegistryLookupsReturnTheFirstRegisteredMatch) {
    TestExperience* first = AddExperience(Experience::Menu);
    // A second controller for the same experience, which the lookups must pass over in favour of
    // the earlier one.
    AddExperience(Experience::Menu);
    SceneObject* child = SceneObject::Create("child", &first->transform());
    EXPECT_EQ(ExperienceManager::CheckActiveList(Experience::Menu), first);
    EXPECT_EQ(ExperienceManager::CheckActiveList(&first->transform()), first);
    // This lookup starts from an object below the controller and finds the controller above it,
    // while the previous one is given the controller's own transform.
    EXPECT_EQ(ExperienceManager::CheckChildOfActiveList(&child->transform()), first);
    EXPECT_EQ(ExperienceManager::CheckActiveList(Experience::PhotoOp), nullptr);
}

TEST_F(AppManagerTest, UnSocketLeavesAnIdentityPoseAtTheGivenScale) {
    TestExperience* e = AddExperience(Experience::Menu);
    SceneObject* content = SceneObject::Create("content");
    SceneObject* parent = SceneObject::Create("parent");
    // Moved away from the origin so that local and world positions differ; the content must sit at
    // zero relative to its parent.
    parent->transform().SetPosition({4, 5, 6});
    content->transform().SetLocalScale({3, 3, 3});
    e->UnSocketExperience(content->transform(), &parent->transform());
    EXPECT_EQ(content->transform().parent(), &parent->transform());
    EXPECT_EQ(content->transform().localPosition(), Vec3::zero);
    EXPECT_EQ(content->transform().localRotation(), QuatIdentity());
    // Without a scale argument the result is 1, so the earlier scale of 3 is replaced and not
    // multiplied.
    EXPECT_EQ(content->transform().localScale(), Vec3::one);
    e->UnSocketExperience(content->transform(), &parent->transform(), 0.5f);
    EXPECT_EQ(content->transform().localScale(), Vec3::one * 0.5f);
}

TEST_F(AppManagerTest, EndlessRunnerIsShownOnlyWhileOpen) {
    StartManager();
    AddExperience(Experience::Menu);
    SceneObject* runnerObject = SceneObject::Create("runner");
    runnerObject->AddConfigured<app::EndlessRunnerManager>(
        [](app::EndlessRunnerManager& r) { r.experience = Experience::Hungry_Hungry_Whale; });
    // The runner hides itself even though nothing has been opened or closed yet.
    EXPECT_FALSE(runnerObject->activeSelf());  // cleaned up when created

    // The runner is inactive at this point, so opening it also shows that an inactive controller
    // can still be found by the manager.
    manager_->OpenExperience(Experience::Hungry_Hungry_Whale);
    EXPECT_TRUE(runnerObject->activeSelf());
    manager_->OpenExperience(Experience::Menu);
    EXPECT_FALSE(runnerObject->activeSelf());
    EXPECT_EQ(manager_->CurrentExperience(), Experience::Menu);
}

}  // namespace
