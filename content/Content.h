#pragma once
// The app's scenes and templates, registered by name with the engine.
namespace content {

// The scene the app starts from: the managers. The start-up pairing named after it loads the
// other scenes.
inline constexpr const char* kFirstScene = "Base";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kEndlessRunnerScene = "EndlessRunner";

// Registers every scene builder and template; safe to call more than once.
void RegisterContent();

}  // namespace content
