#pragma once
// The connectivity probe: one plain GET whose success says the network (and the server) is
// reachable.
#include <functional>
#include <string>

namespace app {

// The build settings' `connectivityProbeURL`, else the server's health route (empty before the
// server's address table is filled).
std::string ConnectivityProbeAddress();

// Calls `onDone(reachable)` on the main thread, in a later frame; an empty address is
// unreachable.
void ProbeConnectivity(const std::string& address, std::function<void(bool)> onDone);

}  // namespace app
