#pragma once
// The fixture of the property tweener tests: tweeners whose natural finishes are counted.
#include "platform/engine/SceneObject.h"

#include "tests/support/EngineTest.h"

#include <functional>

namespace testing_support {

class PropertyTweenerTest : public EngineTest {
protected:
    // Counts every natural finish of `tweener` in finished_.
    template <typename T>
    T* CountFinishes(T* tweener) {
        tweener->onTweenFinished.Add(this, [this] { ++finished_; });
        return tweener;
    }
    // A counted tweener on an object of its own, configured before its hooks run.
    template <typename T>
    T* AddTweener(std::function<void(T&)> configure) {
        return CountFinishes(engine::SceneObject::Create("tweener")->AddConfigured<T>(configure));
    }

    int finished_ = 0;
};

}  // namespace testing_support
