/*
 * Polls the server from one endless routine that waits, probes and opens the notice when the probe
 * fails. openNotice links the routine to the close event: while it is set the routine keeps
 * waiting without probing, and NoticeClosed clears it.
 */
#include "app/core/popups/ServerConnectionMonitor.h"

#include "app/core/popups/ConnectivityProbe.h"
#include "app/core/popups/GlobalPopUpManager.h"

#include <memory>
#include <optional>

namespace app {

void ServerConnectionMonitor::OnEnable() {
    // Disabling the component alone leaves its routine running.
    StopRoutine(watch_);
    watch_ = StartRoutine(Watch());
}

engine::Routine ServerConnectionMonitor::Watch() {
    for (;;) {
        co_await engine::SecondsRealtime{checkInterval};
        if (openNotice) continue;
        auto answer = std::make_shared<std::optional<bool>>();
        ProbeConnectivity(ConnectivityProbeAddress(), [answer](bool reachable) { *answer = reachable; });
        // Named, not a temporary: g++ 12 destroys a temporary awaiter's captures twice.
        const engine::Until answered{[answer] { return answer->has_value(); }};
        co_await answered;
        // openNotice is tested again because it may have been set while the answer was awaited.
        if (**answer || openNotice) continue;
        engine::Log::Warning("The server does not answer; the connection notice is open until it does.");
        PopUp* notice = GlobalPopUpManager::Instance()->OpenPopUp(GlobalPopUpManager::kInternetConnectionPopUp, "");
        // If the notice could not be opened, openNotice stays empty and the next round probes
        // again after checkInterval.
        if (!notice) continue;
        openNotice = notice;
        notice->onPopUpClosed.Register(true, this, &ServerConnectionMonitor::NoticeClosed);
    }
}

void ServerConnectionMonitor::NoticeClosed(PopUp* popUp, const std::string&) {
    // The subscription belongs to this one notice; a later failure opens another and registers
    // anew.
    popUp->onPopUpClosed.Remove(this, &ServerConnectionMonitor::NoticeClosed);
    openNotice.Reset();
    engine::Log::Info("The server answers again.");
}

}  // namespace app
