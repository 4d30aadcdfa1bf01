#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "board/level/WorkerPool.h"

// The board state keys a breadth-first search has found, each with the depth it was found at, for many
// threads inserting at once. The keys are scrambled by an invertible mix; the top bits of the mix pick the
// home slot, and a slot keeps only the rest of the key with the depth and its distance from home (linear
// probing), in as few words as that takes: a 76-bit key in a table of 16 M slots takes one word. A slot is
// claimed by one compare-and-swap; keys never move until the table is rebuilt between rounds of inserts.
// A key whose probe runs past the longest distance a slot can tell goes to a small locked side table.
class StateSet {
  public:
    // Homes are handed out in chunks of 4096 (a small table is one chunk), in order: the chunk of a
    // key never changes its place among the others when the table grows.
    static constexpr int kChunkShift = 12;

    // New keys per chunk, counted by one thread between merges, and the places of those in the slots:
    // a place is the key's chunk above its slot (PlaceBits), with the inserter's note on the key in
    // the top NoteBits of those, and holds until the table is rebuilt (places found again have no
    // note). A key in the side table has no place.
    static constexpr int kPlaceBits = 40;
    static constexpr int kNoteBits = 4;
    struct Tally {
        std::size_t added = 0;
        std::vector<std::uint32_t> perChunk;
        std::vector<std::uint64_t> places;
    };

    StateSet(std::size_t keyWords, std::size_t keyBits, int depthBits = 5);
    ~StateSet();

    // Adds `key` (KeyWords() words) found at `depth` unless it is held already; true when added, which
    // `tally` counts (its perChunk sized by Chunks()). Safe on many threads at once.
    bool Insert(const std::uint64_t* key, int depth, Tally& tally) {
        return Insert(key, Hash(key), depth, tally);
    }
    // The same with the key's Hash, when it is known already, and a note for its place.
    bool Insert(const std::uint64_t* key, std::uint64_t hash, int depth, Tally& tally, unsigned note = 0);
    // The depth of `key`, or -1 when it is not held. Safe while others insert.
    int DepthOf(const std::uint64_t* key) const;
    // What places a key in the table, whatever its size.
    std::uint64_t Hash(const std::uint64_t* key) const;
    // Asks the processor for the slot where a key of `hash` is looked up first.
    void Prefetch(std::uint64_t hash) const;
    // Counts the keys a round of inserts added (their tallies): safe once the round has ended.
    void Merge(const Tally& tally) { size_ += tally.added; }

    // Calls `visit` with every key of `depth` whose home lies in `chunk`, in no set order. Safe while
    // others insert keys of other depths.
    void ForEachInChunk(std::size_t chunk, int depth,
                        const std::function<void(const std::uint64_t* key)>& visit) const;
    // The same for the homes [begin, end) of the Homes().
    void ForEachInHomes(std::size_t begin, std::size_t end, int depth,
                        const std::function<void(const std::uint64_t* key)>& visit) const;
    // The keys at `places` with their notes, then those of `depth` homed in `chunk` that the side table
    // holds (noted 0).
    void ForEachAt(std::span<const std::uint64_t> places, std::size_t chunk, int depth,
                   const std::function<void(const std::uint64_t* key, unsigned note)>& visit) const;
    // The places of the keys of `depth` in chunk order, and per chunk the number of those keys (with
    // the side table's).
    void PlacesOf(int depth, std::vector<std::uint64_t>& places, std::vector<std::uint32_t>& counts,
                  WorkerPool& pool) const;

    std::size_t Size() const { return size_; }
    std::size_t Homes() const;
    std::size_t Chunks() const;
    std::size_t KeyWords() const { return keyWords_; }
    // Keys it holds before it should grow.
    std::size_t Capacity() const;
    bool HoldsDepth(int depth) const;
    // Twice the slots, or room for deeper keys; between rounds of inserts, on the pool's workers.
    void Grow(WorkerPool& pool);
    void Deepen(WorkerPool& pool);
    // Bytes allocated, and those of the slots alone (which do not depend on the order of inserts).
    std::size_t MemoryBytes() const;
    std::size_t TableBytes() const;

  private:
    struct Table;
    std::unique_ptr<Table> MakeTable(int logSize, int depthBits) const;
    void Rebuild(int logSize, int depthBits, WorkerPool& pool);
    void VisitSide(std::size_t begin, std::size_t end, int depth,
                   const std::function<void(const std::uint64_t* key)>& visit) const;

    std::size_t keyWords_;
    std::size_t keyBits_;
    std::unique_ptr<Table> table_;
    std::size_t size_ = 0;
};
