/*
 * Gives each object a process-wide number and a shared liveness record that its destructor clears,
 * emptying every Ref.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}

Object::Object()
    : liveness_(std::make_shared<detail::Liveness>(detail::Liveness{this})),
      instanceId_(g_nextInstanceId++) {}

Object::~Object() { liveness_->target = nullptr; }

}  // namespace engine
