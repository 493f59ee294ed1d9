/*
 * Keeps a mutex-guarded queue that Post fills and Drain runs on its caller's thread.
 */
#include "platform/engine/MainThread.h"

#include "platform/engine/Log.h"

#include <mutex>
#include <vector>

namespace engine::MainThread {
namespace {
std::mutex g_mutex;
struct Delivery {
    std::function<void()> work;
    std::string source;
};
std::vector<Delivery> g_queue;
}  // namespace

void Post(std::function<void()> work, std::string source) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back({std::move(work), std::move(source)});
}

int Drain() {
    std::vector<Delivery> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapped out under the lock and run after its release, so a delivery may call Post
        // without deadlock; what it posts waits for the next Drain.
        batch.swap(g_queue);
    }
    for (auto& delivery : batch) Log::Guarded(delivery.work, [&] { return delivery.source; });
    return static_cast<int>(batch.size());
}

void Discard() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine::MainThread
