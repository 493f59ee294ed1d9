/*
 * Feeds synthetic SDL key events through the window's input source and watches their effect on the
 * simulated tracker. Press() queues events and polls once, so a key takes effect before it
 * returns. The tracker starts as found, which makes the first toggle a loss.
 */
#include "host/SdlInputSource.h"

#include "platform/ar.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/InputField.h"
#include "tests/support/EngineTest.h"

#include <SDL2/SDL.h>

using namespace engine;

class SdlInputSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ar::UseSource(std::make_unique<ar::SimulatedTracker>(true));
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        field_ = SceneObject::Create("Field")->AddComponent<InputField>();
        Step();
    }
    void TearDown() override {
        SDL_Quit();
        EngineTest::TearDown();
    }
    // One press and release of `key`, read by the window's input.
    void Press(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
        source_.Poll(state_, frame(), 0);
    }
    // The reference cast throws std::bad_cast if another kind of source is in use.
    static bool Found() { return dynamic_cast<ar::SimulatedTracker&>(ar::source()).found(); }

    // Declared before source_, which is constructed from it; members are initialised in
    // declaration order.
    host::HostCommands commands_{""};
    host::SdlInputSource source_{commands_, nullptr};
    InputState state_;
    InputField* field_ = nullptr;
};

TEST_F(SdlInputSourceTest, TTogglesTheTrackerExceptWhileAFieldIsTypedInto) {
    Press(SDLK_t);
    EXPECT_FALSE(Found());

    field_->ActivateInputField();
    Press(SDLK_t);
    // Still lost from the first press; a leaked key would have toggled it back to found.
    EXPECT_FALSE(Found()) << "a 't' typed into the field changed the tracker";

    field_->DeactivateInputField();
    Press(SDLK_t);
    EXPECT_TRUE(Found());
}
