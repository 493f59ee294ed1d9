/*
 * Holds one process-wide hook that decides the outcome of file steps; with none installed, Check
 * lets the step proceed.
 */
#include "VantorelContentLib/FileFaults.h"

#include <atomic>

namespace VantorelContentLib {

namespace {
FileFaults::Hook& InstalledHook() {
    static FileFaults::Hook hook;
    return hook;
}
std::atomic<bool> hookInstalled{false};
}  // namespace

void FileFaults::SetHook(Hook hook) {
    InstalledHook() = std::move(hook);
    // An empty function converts to false, which is how ClearHook turns checking off.
    hookInstalled = static_cast<bool>(InstalledHook());
}

void FileFaults::ClearHook() { SetHook(nullptr); }

FaultAction FileFaults::Check(FileStep step, const std::string& path) {
    if (!hookInstalled.load(std::memory_order_relaxed)) return FaultAction::Proceed;
    return InstalledHook()(step, path);
}

}  // namespace VantorelContentLib
