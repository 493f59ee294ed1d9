/*
 * Runs countdown and probe in one routine that Open starts and a successful probe ends by calling
 * Close. Gaze input is switched through the helper shared with the upgrade notice.
 */
#include "app/core/popups/InternetConnectionPopUp.h"

#include "app/core/popups/ConnectivityProbe.h"
#include "app/core/popups/UpgradePopUp.h"

#include <memory>

namespace app {

void InternetConnectionPopUp::Open(const std::string& data) {
    PopUp::Open(data);
    SetGazeInputAllowed(false);
    ShowCount(countdownAmount);
    countdownRoutine = StartRoutine(Countdown());
}

void InternetConnectionPopUp::Close(const std::string& data) {
    // Comes before the base Close, so the listeners of the close event run with gaze input already
    // allowed.
    SetGazeInputAllowed(true);
    PopUp::Close(data);
}

void InternetConnectionPopUp::ShowCount(int count) {
    if (countdownLabel) countdownLabel->text = std::to_string(count);
}

engine::Routine InternetConnectionPopUp::Countdown() {
    for (;;) {
        int count = countdownAmount;
        // With the default of 3, Open shows 3 and this loop shows 2, 1 and 0 one second apart; the
        // probe starts at 0.
        while (count > 0) {
            co_await engine::Seconds{1.f};
            --count;
            ShowCount(count);
        }
        // The answer is shared with the callback, which may outlive this routine.
        auto answer = std::make_shared<std::optional<bool>>();
        ProbeConnectivity(probeAddress.empty() ? ConnectivityProbeAddress() : probeAddress,
                          [answer](bool reachable) { *answer = reachable; });
        // Named, not a temporary: g++ 12 destroys a temporary awaiter's captures twice.
        const engine::Until answered{[answer] { return answer->has_value(); }};
        co_await answered;
        // The wait guarantees a value, so the first dereference reaches the optional and the
        // second its result.
        if (**answer) {
            engine::Log::Error("Connection successful");
            Close("");
            co_return;
        }
        ShowCount(countdownAmount);
    }
}

}  // namespace app
