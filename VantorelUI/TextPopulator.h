#pragma once
// A typewriter label: writes its content one character at a time, or removes it the same way.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace Vantorel::UI {

class TextPopulator : public engine::Component {
public:
    engine::Event<> onPopulationFinished;
    std::string textContent;
    float updateInterval = 0.02f;
    engine::Ref<engine::Text> contentText;
    engine::RoutineHandle populateRoutine;

    // Instant: the label shows the content at once. Otherwise one character (UTF-8 code point)
    // is appended to the label's current text every interval, the first after one interval;
    // the finish event follows the last. Empty content ends at once without the event.
    void Populate(bool instant);
    // Instant: the label becomes empty. Otherwise its characters go one every interval, last
    // first, and no event is raised.
    void Unpopulate(bool instant);
    void StopPopulating();
    // Stops and empties the label.
    void Reset();

private:
    engine::Routine Write(std::string content);
    engine::Routine Erase();
    void SetLabel(std::string text);
};

}  // namespace Vantorel::UI
