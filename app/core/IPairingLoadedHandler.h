#pragma once
#include "app/core/LevelPairing.h"

namespace app {

// Told one frame after a pairing has finished loading, after onLoadFinished.
class IPairingLoadedHandler {
public:
    virtual ~IPairingLoadedHandler() = default;
    virtual void OnPairingLoaded(const LevelPairing& level) = 0;
};

}  // namespace app
