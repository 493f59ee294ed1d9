#pragma once
// The process-wide frame dispatcher: calls its subscribers every frame and after every
// frame's updates, also for components whose own hooks are switched off. It creates its own
// "MonoMaster" object on first access and keeps it across scene changes.
#include "platform/engine.h"

namespace Vantorel::Utils {

class MonoMaster : public engine::Component {
public:
    // Creates the dispatcher if there is none (only while an engine runs).
    static void EnsureInstance();

    // Subscribe with onUpdate().Add(this, &Class::Method); remove the same way. Adding a
    // handler twice runs it twice per frame.
    static engine::Event<>& onUpdate();
    static engine::Event<>& onLateUpdate();

    void OnFrame() override;
    void OnAfterFrame() override;
    void OnAppQuit() override;
    // Subscriptions are the class's: a dispatcher destroyed during the run is replaced and they
    // stay; they go when the run ends.
    void OnDestroy() override;

private:
    static inline engine::Ref<MonoMaster> instance;
    static inline engine::Event<> mOnUpdate;
    static inline engine::Event<> mOnLateUpdate;
};

}  // namespace Vantorel::Utils
