#pragma once
// Runs routines for code that has no component of its own to run them on. The host lives on
// an object named after the class in the active scene and goes with that scene.
#include "platform/engine.h"

namespace Vantorel::Utils {

class StaticRoutineHost : public engine::Component {
public:
    // The host: the registered one, the first active one in the loaded scenes, or a new one.
    // Empty (after an error line) when none could be made.
    static StaticRoutineHost* Build();
    // Starts `routine` on the host; an empty handle when there is no host.
    static engine::RoutineHandle StartRoutine(engine::Routine routine);

    void OnDestroy() override;
    void OnAppQuit() override;

private:
    static void StopHostedRoutines();
    static inline engine::Ref<StaticRoutineHost> m_instance;
};

}  // namespace Vantorel::Utils
