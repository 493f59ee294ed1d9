#pragma once
// The app's scenes and templates, registered by name with the engine.
namespace content {

// The scene the app starts from.
inline constexpr const char* kFirstScene = "Base";

// Registers every scene builder and template; safe to call more than once.
void RegisterContent();

}  // namespace content
