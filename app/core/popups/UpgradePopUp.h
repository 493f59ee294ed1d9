#pragma once
// The notice that the app must be updated from the store (the server refuses this version).
// Gaze input is off while it is open; its closing control is part of its template.
#include "app/core/popups/PopUp.h"

namespace app {

class UpgradePopUp : public PopUp {
public:
    void Open(const std::string& data) override;
    void Close(const std::string& data) override;
};

// Gaze input on or off, when the gaze input manager is there.
void SetGazeInputAllowed(bool allowed);

}  // namespace app
