#pragma once
// The generated part of the app's content: every model as "Models/<name>.glb" and every
// drawn texture as "Textures/<name>.png" under one folder (the build's "generated" folder,
// which the engine reads as Application::generatedContentPath()).
#include <string>
#include <vector>

namespace art {

// Writes everything under `folder`; the files that could not be written are returned.
std::vector<std::string> WriteArtSet(const std::string& folder);

}  // namespace art
