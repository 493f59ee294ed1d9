/*
 * Covers the small scene helpers: list shuffling, pose and culling mask extensions, components
 * that switch their object off, persistence across scene loads, references by GUID and searches by
 * interface. Much of it is about timing, because some helpers act while the component is being
 * added and others wait for the first frame or a scene load. The scene tests share two registered
 * scenes, a plain base and a target holding a marker, a GUID and an activator.
 */
#include "VantorelUtils/AutoDisableObject.h"
#include "VantorelUtils/CameraExtensions.h"
#include "VantorelUtils/ComponentGUIDRef.h"
#include "VantorelUtils/DisableOnStart.h"
#include "VantorelUtils/DontDestroy.h"
#include "VantorelUtils/InterfaceHelper.h"
#include "VantorelUtils/ListExtensions.h"
#include "VantorelUtils/PersistAcrossScenes.h"
#include "VantorelUtils/SetSceneAsActive.h"
#include "VantorelUtils/TransformExtensions.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

using namespace engine;
using namespace Vantorel::Utils;

namespace {

class Marker : public Component {};

// Not itself a Component, and implemented by two unrelated component types, so a search by this
// interface has to look across component types.
struct INoticed {
    virtual ~INoticed() = default;
};
class NoticedA : public Component, public INoticed {};
class NoticedB : public Component, public INoticed {};

class SceneHelpersTest : public testing_support::EngineTest {
protected:
    // Both scenes are registered before the base fixture starts up, so their names are known from
    // then on. The builders run again for each load, which gives every loaded copy its own
    // objects.
    void SetUp() override {
        SceneManager::RegisterScene("Helpers.Base", [](Scene&) { SceneObject::Create("base"); });
        SceneManager::RegisterScene("Helpers.Target", [](Scene&) {
            SceneObject* target = SceneObject::Create("target");
            target->AddComponent<Marker>();
            // The GUID is set through AddConfigured so that it is already there when the
            // component's creation hooks run.
            target->AddConfigured<PersistentId>([](PersistentId& id) { id.guid = "guid-target"; });
            SceneObject::Create("activator")->AddComponent<SetSceneAsActive>();
        });
        EngineTest::SetUp();
    }
};

TEST_F(SceneHelpersTest, ShuffleLeavesEmptyAndSingleListsAndPermutesLongerOnes) {
    std::vector<int> empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    ShuffleList::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ListExtensions::Shuffle(many);
    // Sorting a copy and comparing it with the input shows that no element was lost or doubled.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(many, sorted);
}

TEST_F(SceneHelpersTest, IdentityResetsTheLocalPose) {
    SceneObject* o = SceneObject::Create("o");
    o->transform().SetLocalPosition({1, 2, 3});
    o->transform().SetLocalEulerAngles({10, 20, 30});
    o->transform().SetLocalScale({2, 2, 2});
    TransformExtensions::Identity(o->transform());
    EXPECT_EQ(o->transform().localPosition(), Vec3::zero);
    EXPECT_EQ(o->transform().localRotation(), QuatIdentity());
    EXPECT_EQ(o->transform().localScale(), Vec3::one);
}

TEST_F(SceneHelpersTest, LayerCullingShowAddsTheLayerToTheMask) {
    Camera* camera = SceneObject::Create("cam")->AddComponent<Camera>();
    // Bit 0 is set beforehand and must survive, which proves that layers are added to the mask and
    // do not replace it.
    camera->cullingMask = 1u;
    CameraExtensions::LayerCullingShow(*camera, "UI");
    EXPECT_EQ(camera->cullingMask, 1u | (1u << Layers::kUI));
    // This overload takes a ready mask, not a layer index: 1u << 9 adds the value 512, which is
    // layer 9.
    CameraExtensions::LayerCullingShow(*camera, 1u << 9);
    EXPECT_EQ(camera->cullingMask, 1u | (1u << Layers::kUI) | (1u << 9));
}

TEST_F(SceneHelpersTest, DisablersSwitchTheirObjectOffAtCreationOrFirstFrame) {
    SceneObject* atCreation = SceneObject::Create("atCreation");
    atCreation->AddComponent<AutoDisableObject>();
    SceneObject* atFirstFrame = SceneObject::Create("atFirstFrame");
    // useAwake is read while the component is being added. Cleared after a plain AddComponent, it
    // would come too late and the object would already be off.
    atFirstFrame->AddConfigured<AutoDisableObject>([](AutoDisableObject& a) { a.useAwake = false; });
    SceneObject* onStart = SceneObject::Create("onStart");
    onStart->AddComponent<DisableOnStart>();
    // No frame has run yet, so only the helper that acts at creation has had its effect.
    EXPECT_FALSE(atCreation->activeSelf());
    EXPECT_TRUE(atFirstFrame->activeSelf());
    EXPECT_TRUE(onStart->activeSelf());
    Step();
    EXPECT_FALSE(atFirstFrame->activeSelf());
    EXPECT_FALSE(onStart->activeSelf());
}

TEST_F(SceneHelpersTest, PersistenceMarkersKeepTheirObjectsAcrossSceneLoads) {
    SceneObject::Create("kept")->AddComponent<DontDestroy>();
    SceneObject::Create("keptLater")->AddComponent<PersistAcrossScenes>();
    // PersistAcrossScenes acts later than creation: its object still belongs to an ordinary scene
    // here. No frame runs before the load is requested, so the object has to become persistent
    // before the old scene is taken down.
    EXPECT_FALSE(SceneObject::Find("keptLater")->scene()->isPersistent());
    SceneManager::LoadScene("Helpers.Base");
    Step();
    EXPECT_NE(SceneObject::Find("kept"), nullptr);
    EXPECT_NE(SceneObject::Find("keptLater"), nullptr);
}

TEST_F(SceneHelpersTest, GuidRefResolvesOnceTheOtherSceneIsLoadedAndForgetsItWhenUnloaded) {
    SceneManager::LoadScene("Helpers.Base");
    Step();
    ComponentGUIDRef<Marker> ref{"guid-target", {}};
    // A failed lookup must not be remembered as final, because the same reference has to resolve
    // once the target scene arrives.
    EXPECT_EQ(ref.Component(), nullptr);

    SceneManager::LoadScene("Helpers.Target", LoadSceneMode::Additive);
    Step();
    Marker* marker = SceneObject::Find("target")->GetComponent<Marker>();
    EXPECT_EQ(ref.Component(), marker);
    // The resolved component is also kept in the reference's own field, which is why the unload
    // below matters: the kept pointer must not be handed out once its object is gone.
    EXPECT_EQ(ref.component, marker);

    SceneManager::UnloadSceneAsync("Helpers.Target");
    Step();
    EXPECT_EQ(ref.Component(), nullptr);
}

TEST_F(SceneHelpersTest, SetSceneAsActiveActivatesItsOwnSceneOnly) {
    SceneManager::LoadScene("Helpers.Base");
    Step();
    SceneManager::LoadScene("Helpers.Target", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Helpers.Target");
    // Unsubscribed after its own scene: later loads leave the active scene alone.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName("Helpers.Base"));
    SceneManager::LoadScene("Helpers.Target", LoadSceneMode::Additive);
    Step();
    // The second load brings a second Helpers.Target beside the first, with an activator of its
    // own. Base and two targets make three scenes, and the new activator moves the active scene
    // away from Base again.
    EXPECT_EQ(SceneManager::sceneCount(), 3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Helpers.Target");
}

TEST_F(SceneHelpersTest, FindObjectsListsActiveImplementersAndFirstOnlyKeepsOne) {
    SceneObject::Create("a")->AddComponent<NoticedA>();
    SceneObject::Create("b")->AddComponent<NoticedB>();
    SceneObject* off = SceneObject::Create("off");
    off->AddComponent<NoticedA>();
    off->SetActive(false);
    // The inactive object carries NoticedA but is left out, so the two hits are a and b, one of
    // each type. Passing true cuts the result to a single entry.
    EXPECT_EQ(InterfaceHelper::FindObjects<INoticed>(false).size(), 2u);
    ASSERT_EQ(InterfaceHelper::FindObjects<INoticed>(true).size(), 1u);
}

}  // namespace
