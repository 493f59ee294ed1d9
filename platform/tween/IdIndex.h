#pragma once
// Which slots of a pool are tagged with an identifier and which target an object, so that a
// query by identifier costs what it finds, not what the pool holds. Each key leads to its
// slots in the order they were added; the table and the links keep their capacity, so a
// warm index adds and removes without allocating. Keys are not copied: an entry reads its key
// from its first slot's record, which holds it for as long as the slot is listed, so a
// record's tag and target change through the index, which keeps their listings.
#include "platform/tween/PoolMemory.h"
#include "platform/tween/TweenId.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tween::detail {

// `Keys` reads a slot's keys where its record holds them: `TagKey(slot)` and
// `TargetKey(slot)` (an object's, or none).
template <typename Keys>
class IdIndex {
public:
    enum Role : std::uint8_t { Tagged = 0, Targeting = 1 };
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    explicit IdIndex(const Keys& keys) : keys_(keys) {}
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;

    // `store()` gives the slot's record a new tag; the slot is listed under it.
    template <typename Store>
    void Retag(std::uint32_t slot, Store&& store) {
        const IdKey target = keys_.TargetKey(slot);
        const IdKey old = keys_.TagKey(slot);
        if (old.kind != IdKey::None || target.kind != IdKey::None) {  // a new tween's first tag skips this
            Remove(Targeting, slot, TargetListing(old, target));
            Remove(Tagged, slot, old);
        }
        store();
        const IdKey tag = keys_.TagKey(slot);
        Add(Tagged, slot, tag);
        Add(Targeting, slot, TargetListing(tag, target));
    }

    // `store()` gives the slot's record a new target; the slot is listed under it.
    template <typename Store>
    void Retarget(std::uint32_t slot, Store&& store) {
        const IdKey tag = keys_.TagKey(slot);
        if (const IdKey old = keys_.TargetKey(slot); old.kind != IdKey::None)
            Remove(Targeting, slot, TargetListing(tag, old));
        store();
        Add(Targeting, slot, TargetListing(tag, keys_.TargetKey(slot)));
    }

    // For a slot listed under nothing yet: its record has just been given its first tag, or
    // its first target (beside the tag it may have), each passed as its key.
    void ListFirstTag(std::uint32_t slot, const IdKey& tag) {
        assert(tag == keys_.TagKey(slot) && keys_.TargetKey(slot).kind == IdKey::None);
        Add(Tagged, slot, tag);
    }
    void ListFirstTarget(std::uint32_t slot, const IdKey& tag, const IdKey& target) {
        assert(tag == keys_.TagKey(slot) && target == keys_.TargetKey(slot));
        Add(Targeting, slot, TargetListing(tag, target));
    }

    // Takes the slot off its keys; the caller clears its record after.
    void Unlist(std::uint32_t slot) {
        const IdKey tag = keys_.TagKey(slot);
        Remove(Targeting, slot, TargetListing(tag, keys_.TargetKey(slot)));
        Remove(Tagged, slot, tag);
    }

    // Calls `visit(slot)` for each slot a query by `id` reaches, oldest first, until it
    // returns true: those tagged with it and, for an object, those targeting it (a slot that
    // is both is visited once).
    template <typename Visit>
    bool AnyReached(const TweenId& id, Visit&& visit) const {
        const IdKey key = id.Key();
        if (AnyOf(Tagged, key, visit)) return true;
        if (key.kind != IdKey::Object) return false;
        return AnyOf(Targeting, key, visit);
    }

    // Ends with `end(slot)` each slot a query by `id` reaches and returns how many. The
    // matches are all taken first, since ending one runs callbacks that may end, add or
    // (stepping the world) reuse others: a match is ended if `generationOf(slot)` is still
    // what it was and `matches(slot)` still holds.
    template <typename GenerationOf, typename Matches, typename End>
    int EndReached(const TweenId& id, GenerationOf&& generationOf, Matches&& matches, End&& end) {
        const std::size_t first = found_.size();
        AnyReached(id, [&](std::uint32_t slot) {
            found_.emplace_back(slot, generationOf(slot));
            return false;
        });
        const std::size_t last = found_.size();
        int count = 0;
        for (std::size_t i = first; i < last; ++i) {
            const auto [slot, generation] = found_[i];
            if (generationOf(slot) != generation || !matches(slot)) continue;
            end(slot);
            ++count;
        }
        found_.resize(first);  // a query made by the callbacks took off its own already
        return count;
    }

private:
    IdKey SlotKey(std::uint32_t slot, Role role) const {
        return role == Tagged ? keys_.TagKey(slot) : keys_.TargetKey(slot);
    }
    // A slot is listed under its target only when that is not its tag as well: a query by
    // the object reaches it through the tag already, and a start tagging a tween with the
    // object it targets looks the key up once.
    static IdKey TargetListing(const IdKey& tag, const IdKey& target) { return target == tag ? IdKey{} : target; }

    // `slot`'s record holds `key` in `role` already.
    void Add(Role role, std::uint32_t slot, const IdKey& key) {
        if (key.kind == IdKey::None) return;
        PoolVector<Link>& links = links_[role];
        if (slot >= links.size()) links.resize(slot + 1);
        Entry& entry = entries_[FindOrInsert(key)];
        Link& link = links[slot];
        link.prev = entry.tail[role];
        link.next = kNone;
        if (entry.tail[role] == kNone) {
            entry.head[role] = slot;
        } else {
            links[entry.tail[role]].next = slot;
        }
        entry.tail[role] = slot;
    }

    // `slot`'s record still holds `key` in `role`.
    void Remove(Role role, std::uint32_t slot, const IdKey& key) {
        if (key.kind == IdKey::None) return;
        const std::size_t at = Find(key);
        assert(at != kMissing);
        Entry& entry = entries_[probes_[at].entry];
        PoolVector<Link>& links = links_[role];
        const Link link = links[slot];
        if (link.prev == kNone) {
            entry.head[role] = link.next;
        } else {
            links[link.prev].next = link.next;
        }
        if (link.next == kNone) {
            entry.tail[role] = link.prev;
        } else {
            links[link.next].prev = link.prev;
        }
        links[slot] = Link{};
        if (entry.head[Tagged] == kNone && entry.head[Targeting] == kNone) Erase(at);
    }

    // Calls `visit(slot)` for each slot added under `key` in `role`, oldest first, until it
    // returns true; true if one did. `visit` must not change the index.
    template <typename Visit>
    bool AnyOf(Role role, const IdKey& key, Visit&& visit) const {
        const std::size_t at = Find(key);
        if (at == kMissing) return false;
        for (std::uint32_t slot = entries_[probes_[at].entry].head[role]; slot != kNone;
             slot = links_[role][slot].next)
            if (visit(slot)) return true;
        return false;
    }

    static constexpr std::size_t kMissing = ~std::size_t{0};

    struct Link {
        std::uint32_t prev = kNone;
        std::uint32_t next = kNone;
    };
    struct Entry {
        std::uint32_t tag = 0;
        std::uint32_t head[2] = {kNone, kNone};
        std::uint32_t tail[2] = {kNone, kNone};
    };
    // The probed table holds a tag of each key's hash and where its entry is, so a probe
    // reads 8 bytes per step; the entries themselves are dense.
    struct Probe {
        std::uint32_t tag = 0;  // the key's hash, whose low bits are its home
        std::uint32_t entry = kNone;  // kNone: unused
        bool Unused() const { return entry == kNone; }
    };

    static constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

    // Texts: their hash, mixed. Objects: objects close in memory get homes close together
    // (one 4 KiB page maps to one window of 64 probes, a probe per 64 bytes, in address
    // order), so that tagging or targeting objects made one after another touches a few lines
    // of the table, not one line each; pages scatter over the table.
    static std::uint32_t Tag(const IdKey& key) {
        if (key.kind == IdKey::Object) {
            const auto address = reinterpret_cast<std::uintptr_t>(key.object);
            const auto page = static_cast<std::uint32_t>(((address >> 12) * kGolden) >> 32);
            return page + static_cast<std::uint32_t>((address >> 6) & 0x3F);
        }
        return static_cast<std::uint32_t>((std::hash<std::string_view>{}(key.text) * kGolden) >> 32);
    }
    // The key of an entry: its first slot's, in the role it is listed under.
    IdKey EntryKey(std::uint32_t entry) const {
        const Entry& e = entries_[entry];
        return e.head[Tagged] != kNone ? SlotKey(e.head[Tagged], Tagged) : SlotKey(e.head[Targeting], Targeting);
    }
    std::size_t Home(std::uint32_t tag) const { return tag & mask_; }
    std::size_t Next(std::size_t at) const { return (at + 1) & mask_; }

    std::size_t Find(const IdKey& key) const {
        if (probes_.empty()) return kMissing;
        const std::uint32_t tag = Tag(key);
        for (std::size_t at = Home(tag);; at = Next(at)) {
            const Probe probe = probes_[at];
            if (probe.Unused()) return kMissing;
            if (probe.tag == tag && EntryKey(probe.entry) == key) return at;
        }
    }

    // The entry of `key`, added when missing. A tween is mostly tagged with the object it
    // targets, so the entry found last is tried before the table.
    std::uint32_t FindOrInsert(const IdKey& key) {
        const std::uint32_t tag = Tag(key);
        if (lastEntry_ != kNone && entries_[lastEntry_].tag == tag && EntryKey(lastEntry_) == key) return lastEntry_;
        if ((entryCount_ + 1) * 2 > probes_.size()) Grow();
        std::size_t at = Home(tag);
        for (; !probes_[at].Unused(); at = Next(at))
            if (probes_[at].tag == tag && EntryKey(probes_[at].entry) == key) return lastEntry_ = probes_[at].entry;
        const auto entry = static_cast<std::uint32_t>(entryCount_++);
        entries_[entry] = Entry{tag};
        probes_[at] = {tag, entry};
        return lastEntry_ = entry;
    }

    // Empties the probe at `at` and closes the gap (linear probing needs no markers that
    // way); the last entry moves into the freed one so the entries stay dense.
    void Erase(std::size_t at) {
        lastEntry_ = kNone;  // entries move
        const std::uint32_t freed = probes_[at].entry;
        probes_[at] = Probe{};
        for (std::size_t next = Next(at); !probes_[next].Unused(); next = Next(next)) {
            const std::size_t home = Home(probes_[next].tag);
            // The probe at `next` stays unless its home lies outside (at, next].
            const bool stays = at <= next ? (at < home && home <= next) : (at < home || home <= next);
            if (stays) continue;
            probes_[at] = probes_[next];
            probes_[next] = Probe{};
            at = next;
        }
        const auto last = static_cast<std::uint32_t>(--entryCount_);
        if (freed != last) {
            std::size_t moved = Home(entries_[last].tag);
            while (probes_[moved].entry != last) moved = Next(moved);
            entries_[freed] = entries_[last];
            probes_[moved].entry = freed;
        }
    }

    // Doubles the table, and the entries to half its length; out of line, so that the adds
    // that do not grow keep no registers for it.
    [[gnu::noinline]] void Grow() {
        probes_.assign(probes_.empty() ? 64 : probes_.size() * 2, Probe{});
        mask_ = probes_.size() - 1;
        entries_.resize(probes_.size() / 2);
        for (std::uint32_t entry = 0; entry < entryCount_; ++entry) {
            const std::uint32_t tag = entries_[entry].tag;
            std::size_t at = Home(tag);
            while (!probes_[at].Unused()) at = Next(at);
            probes_[at] = {tag, entry};
        }
    }

    const Keys& keys_;
    PoolVector<Probe> probes_;  // a power of two long, at most half used
    std::size_t mask_ = 0;      // its length less one
    PoolVector<Entry> entries_;  // half the table's length, the first `entryCount_` in use
    std::size_t entryCount_ = 0;
    std::array<PoolVector<Link>, 2> links_;  // per role, by slot: a role's grows when used
    std::uint32_t lastEntry_ = kNone;  // the entry FindOrInsert returned last, while it stands
    // The matches of the EndReached calls in progress, each call's after its callers'.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found_;
};

}  // namespace tween::detail
