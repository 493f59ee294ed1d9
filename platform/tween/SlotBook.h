#pragma once
// The slot bookkeeping the tween and sequence pools share: slots are reused once free; a slot
// taken during a frame step is pending until that step ends (the next step first advances
// it); an ended slot is released when the step ends, so its record stays readable until then.
#include <cstdint>
#include <vector>

namespace tween::detail {

class SlotBook {
public:
    explicit SlotBook(const bool& stepping) : stepping_(stepping) {}

    // A free slot, or `size` when none is free and the caller's arrays must grow by one.
    // `pending` tells whether the slot was taken during a frame step.
    std::uint32_t Take(std::size_t size, bool& pending) {
        std::uint32_t slot;
        if (free_.empty()) {
            slot = static_cast<std::uint32_t>(size);
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        pending = stepping_;
        if (pending) pending_.push_back(slot);
        return slot;
    }

    // Creation order, so that identifier queries can skip what their own callbacks create.
    std::uint64_t NextSerial() { return ++serial_; }
    std::uint64_t LastSerial() const { return serial_; }

    void MarkKilled(std::uint32_t slot) { killed_.push_back(slot); }

    // At the end of a frame step: `unpend` each pending slot, then `release` each ended one,
    // which becomes free.
    template <typename Unpend, typename Release>
    void EndStep(Unpend&& unpend, Release&& release) {
        for (std::uint32_t slot : pending_) unpend(slot);
        pending_.clear();
        for (std::uint32_t slot : killed_) {
            release(slot);
            free_.push_back(slot);
        }
        killed_.clear();
    }

private:
    const bool& stepping_;
    std::uint64_t serial_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> pending_;
    std::vector<std::uint32_t> killed_;
};

}  // namespace tween::detail
