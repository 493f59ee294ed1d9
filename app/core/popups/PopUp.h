#pragma once
// The base of every global pop-up: a self-contained interface object that opens over
// everything and tells its opener when it closes.
#include "platform/engine.h"

#include <string>

namespace app {

class PopUp;
// (the pop-up, the data it closed with)
using PopUpClosed = engine::Event<PopUp*, const std::string&>;

class PopUp : public engine::Component {
public:
    PopUpClosed onPopUpClosed;

    // Shows its object.
    virtual void Open(const std::string& data);
    // Hides its object, raises onPopUpClosed, then resets.
    virtual void Close(const std::string& data);
    // Hides its object.
    virtual void Reset();
};

}  // namespace app
