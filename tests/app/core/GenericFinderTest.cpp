/*
 * Checks the search for components by object name, and the assigner that hands the found
 * components to receivers on its own object. The finder tests create named Marker objects, run a
 * search and compare the names that reach the callback. The assigner tests build on the same
 * fixture: ReceiverAssigner copies the names it is given into a Receiver, and its counter shows at
 * which moment a search ran. Both depend on a running engine, and one test removes the engine to
 * show that nothing is found without it.
 */
#include "app/core/GenericAssigner.h"
#include "app/core/GenericFinder.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using app::FindTime;
using app::GenericAssigner;
using app::GenericFinder;

namespace {

class Marker : public Component {};

class FinderTest : public testing_support::EngineTest {
protected:
    Marker* Add(const std::string& name, SceneObject* parent = nullptr) {
        return SceneObject::Create(name, parent ? &parent->transform() : nullptr)
            ->AddComponent<Marker>();
    }
    // Collects the names passed to the callback. When nothing matches, the callback does not run
    // and the list stays empty, so a failed search compares equal to an empty Names.
    std::vector<std::string> Find(const std::vector<std::string>& patterns, bool exact,
                                  bool incDisabled = true) {
        std::vector<std::string> names;
        GenericFinder<Marker>::Find(patterns, exact, false, incDisabled,
                                    [&](const std::vector<Marker*>& found) {
                                        for (Marker* m : found) names.push_back(m->objectName());
                                    });
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(FinderTest, OneWordPatternMatchesContainingNamesUnlessExact) {
    Add("Whale");
    Add("BigWhaleTail");
    Add("Shark");
    // The loose match takes any name that contains the word, so BigWhaleTail counts as well. The
    // results are expected in the order the objects were created.
    EXPECT_EQ(Find({"Whale"}, false), (Names{"Whale", "BigWhaleTail"}));
    EXPECT_EQ(Find({"Whale"}, true), (Names{"Whale"}));
}

TEST_F(FinderTest, ParentSlashChildMatchesOnlyThatChildUnderThatParent) {
    SceneObject* left = SceneObject::Create("Left");
    SceneObject* right = SceneObject::Create("Right");
    Add("Fin", left);
    Add("Fin", right);
    Add("Fin");
    std::vector<Transform*> found;
    // Searches for Transform, so the two parents are candidates too. Three objects are called Fin,
    // and the parent part of the pattern has to rule out the one under Left and the one with no
    // parent.
    GenericFinder<Transform>::Find("Right/Fin", true, false, true,
                                   [&](const std::vector<Transform*>& f) { found = f; });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->parent()->sceneObject(), right);
}

TEST_F(FinderTest, FirstPatternTakesTheObjectAndTheSecondNeedsAnother) {
    Add("Tail");
    // The first pattern claims the single Tail, leaving none for the second. The search still
    // reports the one it has, so an unmatched pattern does not discard the other results.
    EXPECT_EQ(Find({"Tail", "Tail"}, true), (Names{"Tail"}));
    Add("Tail");
    EXPECT_EQ(Find({"Tail", "Tail"}, true), (Names{"Tail", "Tail"}));
}

TEST_F(FinderTest, InactiveParentsHideTheirChildrenUnlessIncluded) {
    SceneObject* hidden = SceneObject::Create("Hidden");
    Add("Tail", hidden);
    // Only the parent is switched off. Tail itself stays active, so the search has to consider the
    // state of the whole hierarchy and not just the object's own flag.
    hidden->SetActive(false);
    EXPECT_EQ(Find({"Tail"}, true, /*incDisabled=*/false), Names{});
    EXPECT_EQ(Find({"Tail"}, true, /*incDisabled=*/true), (Names{"Tail"}));
}

TEST_F(FinderTest, NoMatchReturnsFalseWithoutCallingBack) {
    Add("Whale");
    bool called = false;
    EXPECT_FALSE(GenericFinder<Marker>::Find("Shark", false, false, true,
                                             [&](const auto&) { called = true; }));
    EXPECT_FALSE(called);
}

TEST_F(FinderTest, OutsidePlayFindsNothing) {
    Add("Whale");
    // Destroys the engine in the middle of the test. The search below gets an empty callback,
    // which is enough because a search without an engine returns false and has nothing to deliver.
    engine_.reset();
    EXPECT_FALSE(GenericFinder<Marker>::Find("Whale", false, true, true, {}));
}

// Receives the assigner's results.
class Receiver : public Component {
public:
    std::vector<std::string> got;
};

class ReceiverAssigner : public GenericAssigner<Marker, Receiver> {
public:
    int finds = 0;
    // Runs once per receiver, so finds equals the number of searches only while the object has a
    // single Receiver, as in the timing test.
    void Assign(Receiver* receiver, const std::vector<Marker*>& assigned) override {
        ++finds;
        for (Marker* m : assigned) receiver->got.push_back(m->objectName());
    }
};

class AssignerTest : public FinderTest {
protected:
    ReceiverAssigner* MakeAssigner(FindTime time, SceneObject* object = nullptr) {
        if (!object) object = SceneObject::Create("Assigner");
        // The receiver has to exist before the assigner is added, because with OnCreate the search
        // already runs inside AddConfigured. An object that brings its own receivers keeps just
        // those.
        if (!object->GetComponent<Receiver>()) object->AddComponent<Receiver>();
        return object->AddConfigured<ReceiverAssigner>([&](ReceiverAssigner& a) {
            a.nameMatch = {"Tail"};
            a.findTime = time;
        });
    }
};

TEST_F(AssignerTest, EachFindTimeRunsAtItsMoment) {
    Add("Tail");
    ReceiverAssigner* onCreate = MakeAssigner(FindTime::OnCreate);
    ReceiverAssigner* firstFrame = MakeAssigner(FindTime::OnFirstFrame);
    ReceiverAssigner* nextFrame = MakeAssigner(FindTime::NextFrame);
    ReceiverAssigner* enable = MakeAssigner(FindTime::Enable);
    ReceiverAssigner* byScript = MakeAssigner(FindTime::ByScript);
    // OnCreate and Enable have both searched by the time AddConfigured returned, before any frame
    // has run.
    EXPECT_EQ(onCreate->finds, 1);
    EXPECT_EQ(enable->finds, 1);
    EXPECT_EQ(firstFrame->finds, 0);

    Step();
    EXPECT_EQ(firstFrame->finds, 1);
    // NextFrame waits one frame longer than OnFirstFrame: nothing after the first step, one search
    // after the second.
    EXPECT_EQ(nextFrame->finds, 0);
    Step();
    EXPECT_EQ(nextFrame->finds, 1);

    // Switching the component off and on again triggers another search for Enable, taking it from
    // 1 to 2, while OnCreate stays at 1.
    enable->SetEnabled(false);
    enable->SetEnabled(true);
    EXPECT_EQ(enable->finds, 2);
    EXPECT_EQ(onCreate->finds, 1);
    EXPECT_EQ(byScript->finds, 0);
    EXPECT_TRUE(byScript->Find());
    EXPECT_EQ(byScript->sceneObject()->GetComponent<Receiver>()->got, (Names{"Tail"}));
}

TEST_F(AssignerTest, SeveralReceiversOnTheObjectEachGetTheResults) {
    Add("Tail");
    SceneObject* object = SceneObject::Create("Assigner");
    Receiver* first = object->AddComponent<Receiver>();
    Receiver* second = object->AddComponent<Receiver>();
    // The object already has two receivers, so MakeAssigner adds none, and a single Find must fill
    // both.
    MakeAssigner(FindTime::ByScript, object)->Find();
    EXPECT_EQ(first->got, (Names{"Tail"}));
    EXPECT_EQ(second->got, (Names{"Tail"}));
}

TEST_F(AssignerTest, BaseAssignLogsThatAnOverrideIsRequired) {
    Add("Tail");
    SceneObject* object = SceneObject::Create("Assigner");
    // Uses the base template directly, so Assign is not overridden and the base version runs.
    auto* assigner = object->AddConfigured<GenericAssigner<Marker, Receiver>>(
        [](auto& a) { a.nameMatch = {"Tail"}; });
    // Opened after the assigner is created, so the message it holds comes from the explicit Find.
    // Find still returns true, because Tail was matched.
    LogCapture capture;
    EXPECT_TRUE(assigner->Find());
    EXPECT_TRUE(capture.Contains("An override is required for Assign"));
}

}  // namespace
