#pragma once
// Enables the gyroscope driver that fits the platform: the magic-window driver on Android
// and on the Linux desktop (whose centre eye is the input source's attitude: mouse drag,
// arrow keys or the input script), the raw-attitude driver on iOS, neither elsewhere.
#include "platform/engine.h"

namespace app {

class GyroController;
class MagicWindow_Gyro;

class Gyro_PlatformEnabler : public engine::Component {
public:
    // Both disabled in the scene until enabled here.
    engine::Ref<GyroController> gyroController;
    engine::Ref<MagicWindow_Gyro> magicWindowGyroController;

    void OnCreate() override;
};

}  // namespace app
