#pragma once
// A level pairing: the scenes that are loaded together, the base scene first. Pairings are
// data assets under "Scenes/" (and, inside the editor, "Scenes/Editor/"), named by their
// asset name. The "Default" pairing's first scene names the pairing to start with when none
// is named after the first scene.
#include "platform/engine.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct LevelPairing {
    static constexpr const char* kDefaultPairing = "Default";

    std::string name;                 // the asset name (not stored in the asset)
    std::vector<std::string> scenes;  // paths or names; only the file name without extension counts
    bool freshLoad = false;           // reload every scene, the base scene too

    // The pairing named `name`, or empty when there is none.
    static std::optional<LevelPairing> GetLevelPairing(std::string_view name);
    // Whether an asset for the pairing `name` is present, readable or not.
    static bool PairingExists(std::string_view name);
    // The first scene of the "Default" pairing, or empty without one.
    static std::string GetDefaultPairingName();
    // Makes the "Default" pairing name `name` alone (an editor action: it rewrites the asset,
    // seen once unused assets have been unloaded).
    static void SetDefaultPairingName(const std::string& name);

    std::vector<std::string> GetCleanSceneNames() const;
    // Loads this pairing at once (bound to scene controls).
    void Load() const;
};
TW_RECORD(LevelPairing, scenes, freshLoad)

}  // namespace app
