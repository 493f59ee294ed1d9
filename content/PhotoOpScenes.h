#pragma once
namespace content {

inline constexpr const char* kPhotoOpScene = "PhotoOp";

// The photo opportunity ("PhotoOp": teleport points, camera interface, shutter) and its art
// scene ("PhotoOp_Art": the underwater gallery, loaded beside it while it is open).
void RegisterPhotoOpScenes();

}  // namespace content
