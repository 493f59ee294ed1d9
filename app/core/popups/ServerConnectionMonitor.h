#pragma once
// Watches the server while the app runs: every `checkInterval` seconds of real time it probes
// the server and, when the probe fails, opens the connection notice, which closes itself once
// the server answers again. No probe is made while the notice is open.
#include "app/core/popups/PopUp.h"
#include "platform/engine.h"

namespace app {

class ServerConnectionMonitor : public engine::Component {
public:
    float checkInterval = 5;
    engine::Ref<PopUp> openNotice;  // the connection notice while it is open

    void OnEnable() override;

private:
    engine::Routine Watch();
    void NoticeClosed(PopUp* popUp, const std::string& data);

    engine::RoutineHandle watch_;
};

}  // namespace app
