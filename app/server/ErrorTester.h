#pragma once
// Debug buttons that raise the three special server errors without a server.
#include "platform/engine/Component.h"

namespace app {

class ErrorTester : public engine::Component {
public:
    void Throw403();
    void ThrowUpgrade();
    void ThrowConnectionTimeout();
};

}  // namespace app
