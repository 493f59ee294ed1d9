#pragma once
// In-place shuffles with the engine's seeded random numbers.
#include "platform/engine/Math.h"

#include <utility>
#include <vector>

namespace Vantorel::Utils {

namespace ListExtensions {
// Each index i swaps with a random index in [i, count).
template <typename T>
void Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < count; ++i) {
        const int j = engine::Random::Range(i, count);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}
}  // namespace ListExtensions

namespace ShuffleList {
using ListExtensions::Shuffle;
}  // namespace ShuffleList

}  // namespace Vantorel::Utils
