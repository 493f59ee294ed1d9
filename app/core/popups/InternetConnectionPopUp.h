#pragma once
// The connection notice: counts down from `countdownAmount`, probes the network with a plain
// GET, and closes itself after the first probe that succeeds; after a failed one it counts
// down again. Gaze input is off while it is open.
#include "app/core/popups/PopUp.h"
#include "platform/engine/ui/Text.h"

#include <string>

namespace app {

class InternetConnectionPopUp : public PopUp {
public:
    int countdownAmount = 3;  // seconds
    engine::Ref<engine::Text> countdownLabel;
    engine::RoutineHandle countdownRoutine;
    // The probe's address; empty: ConnectivityProbeAddress() at each probe.
    std::string probeAddress;

    void Open(const std::string& data) override;
    void Close(const std::string& data) override;

private:
    engine::Routine Countdown();
    void ShowCount(int count);
};

}  // namespace app
