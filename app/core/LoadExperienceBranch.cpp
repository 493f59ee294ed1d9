/*
 * Waits out the delay, if there is one, then makes an asynchronous request that does not insist on
 * a pairing, so a lone scene of that name will do.
 */
#include "app/core/LoadExperienceBranch.h"

#include "app/core/LevelPairingLoader.h"

namespace app {

void LoadExperienceBranch::OnFirstFrame() { StartRoutine(LoadBranch()); }

engine::Routine LoadExperienceBranch::LoadBranch() {
    if (delay > 0.f) co_await engine::Seconds{delay};
    // The number is read after the delay, so a change made during the wait still counts.
    LevelPairingLoader::LoadLevel(baseSceneName + std::to_string(suppliedBranchNo), false, true, {});
}

}  // namespace app
