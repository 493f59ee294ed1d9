#include "platform/engine/ui/RaycastResult.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ui/Raycaster.h"

namespace engine {
namespace {
// Negative when the higher value should come first.
template <typename T>
int HigherFirst(T a, T b) { return a > b ? -1 : (a < b ? 1 : 0); }
}  // namespace

int RaycastResult::Compare(const RaycastResult& a, const RaycastResult& b) {
    Raycaster* ma = a.module.get();
    Raycaster* mb = b.module.get();
    if (ma != mb && ma && mb) {
        Camera* ca = ma->eventCamera();
        Camera* cb = mb->eventCamera();
        if (ca && cb && ca->depth != cb->depth) return HigherFirst(ca->depth, cb->depth);
        if (int c = HigherFirst(ma->sortOrderPriority(), mb->sortOrderPriority())) return c;
        if (int c = HigherFirst(ma->renderOrderPriority(), mb->renderOrderPriority())) return c;
    }
    if (int c = HigherFirst(a.sortingLayer, b.sortingLayer)) return c;
    if (int c = HigherFirst(a.sortingOrder, b.sortingOrder)) return c;
    // Depth is a draw order inside one raycaster's canvas and means nothing across them.
    if (ma == mb)
        if (int c = HigherFirst(a.depth, b.depth)) return c;
    if (a.distance != b.distance) return a.distance < b.distance ? -1 : 1;
    return (a.index > b.index) - (a.index < b.index);
}

}  // namespace engine
