/*
 * Passes the first frame on to the loader, which makes the once-only and editor checks itself.
 */
#include "app/core/StartupEntry.h"

#include "app/core/LevelPairingLoader.h"

namespace app {

void StartupEntry::OnFirstFrame() { LevelPairingLoader::OnRuntimeMethodLoad(); }

}  // namespace app
