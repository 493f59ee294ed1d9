#pragma once
// The slot bookkeeping the tween and sequence pools share: slots are reused once free; a slot
// taken during a frame step is pending until that step ends (the next step first advances
// it); an ended slot is released when the step ends, so its record stays readable until then.
// The taken slots are also kept in a list in the order they were taken, so that the frame
// step costs what is live, not what the pool once held.
#include "platform/tween/PoolMemory.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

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
            assert(slot == state_.size());
            state_.push_back(State::Free);
        } else {
            slot = free_.back();
            free_.pop_back();
        }
        assert(state_[slot] == State::Free);
        state_[slot] = State::Live;
        taken_.push_back(slot);
        pending = stepping_;
        if (pending) pending_.push_back(slot);
        return slot;
    }

    // Creation order, so that identifier queries can skip what their own callbacks create.
    std::uint64_t NextSerial() { return ++serial_; }
    std::uint64_t LastSerial() const { return serial_; }

    // Ends a live slot; true the first time only, so a slot ended twice is released once.
    bool MarkKilled(std::uint32_t slot) {
        if (state_[slot] != State::Live) return false;
        state_[slot] = State::Killed;
        killed_.push_back(slot);
        return true;
    }

    // The taken slots (live or ended in this step), oldest first. Grows while a step runs.
    const PoolVector<std::uint32_t>& Taken() const { return taken_; }

    // At the end of a frame step: `unpend` each pending slot, then `release` each ended one,
    // which becomes free.
    template <typename Unpend, typename Release>
    void EndStep(Unpend&& unpend, Release&& release) {
        for (std::uint32_t slot : pending_) unpend(slot);
        pending_.clear();
        if (!killed_.empty()) {
            for (std::uint32_t slot : killed_) {
                assert(state_[slot] == State::Killed);
                release(slot);
                state_[slot] = State::Free;
                free_.push_back(slot);
            }
            killed_.clear();
            std::erase_if(taken_, [this](std::uint32_t slot) { return state_[slot] != State::Live; });
        }
        assert(Consistent());
    }

private:
    enum class State : std::uint8_t { Free, Live, Killed };

    // Every slot is either free (listed once among the free ones) or taken (listed once
    // among the taken ones); no slot is free twice, so no two tweens ever share one.
    bool Consistent() const {
        std::vector<int> seen(state_.size(), 0);
        for (std::uint32_t slot : free_)
            if (slot >= state_.size() || state_[slot] != State::Free || seen[slot]++) return false;
        for (std::uint32_t slot : taken_)
            if (slot >= state_.size() || state_[slot] == State::Free || seen[slot]++) return false;
        return std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }) && killed_.empty();
    }

    const bool& stepping_;
    std::uint64_t serial_ = 0;
    PoolVector<State> state_;
    PoolVector<std::uint32_t> free_;
    PoolVector<std::uint32_t> taken_;
    PoolVector<std::uint32_t> pending_;
    PoolVector<std::uint32_t> killed_;
};

}  // namespace tween::detail
