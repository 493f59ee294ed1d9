#pragma once
// Memory clean-up after an experience or a pop-up closes.
namespace Vantorel::Utils::Memory {

// Releases cached assets nobody holds; the unload finishes in the background and is not
// waited for.
void Clear();

}  // namespace Vantorel::Utils::Memory
