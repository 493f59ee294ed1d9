/*
 * Checks a reference that finds its scene object by name. The lookup records the object's active
 * flag and layer, and these are what a revert later puts back.
 */
#include "app/core/SceneObjectReference.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using app::SceneObjectReference;

namespace {

class SceneObjectReferenceTest : public testing_support::EngineTest {};

TEST_F(SceneObjectReferenceTest, ResolvesByExactNameEvenInactiveAndRecordsItsState) {
    // Created first, so a lookup that accepted a partial match could return this object instead of
    // fog.
    SceneObject::Create("FogVolumeLarge");
    SceneObject* fog = SceneObject::Create("FogVolume");
    fog->SetLayer(4);
    fog->SetActive(false);

    SceneObjectReference reference;
    reference.m_FindName = "FogVolume";
    EXPECT_EQ(reference.sceneObject(), fog);
    EXPECT_FALSE(reference.originalState.active);
    EXPECT_EQ(reference.originalState.layer, 4);
}

TEST_F(SceneObjectReferenceTest, MatchStateCopiesAndRevertRestoresTheOriginal) {
    SceneObject* fog = SceneObject::Create("FogVolume");
    SceneObject* model = SceneObject::Create("Model");
    model->SetLayer(5);
    model->SetActive(false);

    SceneObjectReference reference;
    reference.m_FindName = "FogVolume";
    // No sceneObject() call comes first, so MatchState has to resolve the name and record the
    // original state before it overwrites it.
    reference.MatchState(*model);
    EXPECT_FALSE(fog->activeSelf());
    EXPECT_EQ(fog->layer(), 5);

    reference.RevertObjectToOriginalState();
    EXPECT_TRUE(fog->activeSelf());
    EXPECT_EQ(fog->layer(), 0);
}

TEST_F(SceneObjectReferenceTest, UnresolvedReferenceAppliesNothing) {
    SceneObject* model = SceneObject::Create("Model");
    SceneObjectReference reference;
    reference.m_FindName = "Missing";
    // The name matches nothing, so this call must cope with a null target.
    reference.MatchState(*model);
    EXPECT_EQ(reference.sceneObject(), nullptr);
}

}  // namespace
