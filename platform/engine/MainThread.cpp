#include "platform/engine/MainThread.h"

#include <mutex>
#include <vector>

namespace engine::MainThread {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void Post(std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(work));
}

int Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_queue);
    }
    for (auto& work : batch) work();
    return static_cast<int>(batch.size());
}

void Discard() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine::MainThread
