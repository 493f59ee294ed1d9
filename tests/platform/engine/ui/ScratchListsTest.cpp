// The forms of dispatch and draw-order queries that reuse storage, so per-frame event work
// allocates nothing, must give the same answers as the plain forms.
#include "platform/engine/ui/EventDispatch.h"
#include "tests/platform/engine/ui/InterfaceTest.h"

using namespace engine;

namespace {

// Records its label in a log shared by several handlers, so a test can read who was called and in
// what order. The log is borrowed and must be set before a click arrives.
class ClickLog : public Component, public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnPointerClick(PointerEventData&) override { log->push_back(label); }
};

class InterfaceScratchListsTest : public testing_support::InterfaceTest {};

TEST_F(InterfaceScratchListsTest, EveryEnabledHandlerOfAKindOnOneObjectReceivesTheEventInOrder) {
    std::vector<std::string> log;
    SceneObject* o = SceneObject::Create("Target");
    for (const char* label : {"first", "off", "second", "third"}) {
        auto* h = o->AddComponent<ClickLog>();
        h->log = &log;
        h->label = label;
        // Disabled between two enabled ones, so a dispatch that stopped at it would lose the later
        // labels.
        if (h->label == "off") h->SetEnabled(false);
    }
    PointerEventData data(system_);
    EXPECT_TRUE(EventDispatch::Execute(o, data, &IPointerClickHandler::OnPointerClick));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(InterfaceScratchListsTest, DrawOrderIntoAListReplacesItsContentsWithTheSameGraphics) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage(canvas->sceneObject(), "A", {0, 0});
    MakeImage(canvas->sceneObject(), "B", {0, 0})->SetEnabled(false);
    Image* c = MakeImage(canvas->sceneObject(), "C", {0, 0});
    MakeImage(c->sceneObject(), "D", {0, 0});
    // Six stale entries outnumber the three graphics drawn, so a fill that appended or overwrote
    // in place would leave a wrong size. B is disabled and drops out, leaving A, C and C's child
    // D.
    std::vector<Graphic*> reused{c, c, c, c, c, c};
    canvas->GraphicsInDrawOrder(reused);
    EXPECT_EQ(reused, canvas->GraphicsInDrawOrder());
    EXPECT_EQ(reused.size(), 3u);
}

}  // namespace
