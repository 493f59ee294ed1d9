/*
 * Asks the engine to unload unused assets, only while it is playing.
 */
#include "VantorelUtils/Memory.h"

#include "platform/engine.h"

namespace Vantorel::Utils::Memory {

void Clear() {
    if (engine::Application::isPlaying()) engine::Resources::UnloadUnusedAssets();
}

}  // namespace Vantorel::Utils::Memory
