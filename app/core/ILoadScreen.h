#pragma once

namespace app {

// A screen shown while a pairing loads; the load waits for the longest delay asked for.
class ILoadScreen {
public:
    virtual ~ILoadScreen() = default;
    virtual float GetRequiredDelay() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

}  // namespace app
