/*
 * Finds pairing assets by name, and reads and rewrites the "Default" one. A lookup checks that the
 * file is there before loading it, and tries "Scenes/" before the editor's own folder. An empty
 * result can mean an absent asset or one that would not load; PairingExists looks at the file
 * alone, so a caller can tell the two apart.
 */
#include "app/core/LevelPairing.h"

#include "app/core/LevelPairingLoader.h"

#include <filesystem>
#include <fstream>

namespace app {
namespace {
// A pairing that is absent is a normal answer here, so look before loading (a load logs).
bool AssetPresent(const std::string& path) { return std::filesystem::exists(engine::Resources::AssetFile(path)); }

std::optional<LevelPairing> LoadIfPresent(const std::string& path, std::string_view name) {
    if (!AssetPresent(path)) return std::nullopt;
    auto pairing = engine::Resources::Load<LevelPairing>(path);
    // The asset does not store its name, so the name it was looked up by is filled in here.
    if (pairing) pairing->name = std::string(name);
    return pairing;
}
}  // namespace

std::optional<LevelPairing> LevelPairing::GetLevelPairing(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // A pairing that is present here but does not load also falls through to the editor folder.
    if (auto pairing = LoadIfPresent("Scenes/" + std::string(name), name)) return pairing;
    if (engine::Application::isEditor()) return LoadIfPresent("Scenes/Editor/" + std::string(name), name);
    return std::nullopt;
}

bool LevelPairing::PairingExists(std::string_view name) {
    if (name.empty()) return false;
    return AssetPresent("Scenes/" + std::string(name)) ||
           (engine::Application::isEditor() && AssetPresent("Scenes/Editor/" + std::string(name)));
}

std::string LevelPairing::GetDefaultPairingName() {
    auto pairing = GetLevelPairing(kDefaultPairing);
    if (!pairing) return {};
    auto names = pairing->GetCleanSceneNames();
    return names.empty() ? std::string() : names.front();
}

void LevelPairing::SetDefaultPairingName(const std::string& name) {
    auto pairing = GetLevelPairing(kDefaultPairing);
    if (!pairing) {
        engine::Log::Error("No Default Pairing");
        return;
    }
    // Only the scene list is replaced; freshLoad is written back as it was read.
    pairing->scenes = {name};
    const std::string file = engine::Resources::AssetFile(std::string("Scenes/") + kDefaultPairing);
    std::ofstream out(file, std::ios::trunc);
    out << engine::Json(*pairing).dump(2) << '\n';
    if (!out) engine::Log::Error("Could not write {}", file);
    engine::Resources::UnloadUnusedAssets();
}

std::vector<std::string> LevelPairing::GetCleanSceneNames() const {
    std::vector<std::string> names;
    names.reserve(scenes.size());
    // "Scenes/Menu.unity" gives "Menu". Only the last extension goes, and a bare name with a dot
    // loses its tail too: "Level.1" gives "Level".
    for (const auto& scene : scenes) names.push_back(std::filesystem::path(scene).stem().string());
    return names;
}

void LevelPairing::Load() const {
    // Only the name is passed on and the asset is looked up again, so changes made to this copy's
    // scenes have no effect on the load.
    if (engine::Application::isPlaying()) LevelPairingLoader::LoadLevel(name, false, false, {});
}

}  // namespace app
