#pragma once
// A component that finds objects of kind T by name at a chosen moment and hands them to an
// assignment that a derived class provides; U is the kind that receives them, normally a
// component on the same object.
#include "app/core/FindTime.h"
#include "app/core/GenericFinder.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace app {

template <typename T, typename U>
class GenericAssigner : public engine::Component {
public:
    // Defaults to the U on this object when empty.
    engine::Ref<U> assignee;
    std::vector<std::string> nameMatch;
    bool exactNameMatch = false;
    bool findInactive = false;
    FindTime findTime = FindTime::ByScript;

    using engine::Component::GetComponent;

    virtual bool Find() { return Find(true); }
    virtual void Assign(U* /*assignee*/, const std::vector<T*>& /*assigned*/) {
        engine::Log::Error("An override is required for Assign");
    }
    virtual engine::Component* GetComponent() { return this; }

    bool Find(bool evenInEditMode) {
        return GenericFinder<T>::Find(nameMatch, exactNameMatch, evenInEditMode, findInactive,
                                      [this](const std::vector<T*>& found) { AssignFound(found); });
    }

    void OnCreate() override {
        if (findTime == FindTime::OnCreate) Find();
    }
    void OnEnable() override {
        if (findTime == FindTime::Enable) Find();
    }
    void OnFirstFrame() override {
        if (findTime == FindTime::OnFirstFrame)
            Find();
        else if (findTime == FindTime::NextFrame)
            StartRoutine(FindNextFrame());
    }

private:
    engine::Routine FindNextFrame() {
        co_await engine::NextFrame{};
        Find();
    }

    // One receiver gets the results; with several U on the object, each of them does.
    void AssignFound(const std::vector<T*>& found) {
        std::vector<U*> receivers = GetComponents<U>();
        if (receivers.size() < 2) {
            if (!assignee) assignee = GetComponent<U>();
            Assign(assignee.get(), found);
            return;
        }
        for (U* receiver : receivers) Assign(receiver, found);
    }
};

}  // namespace app
