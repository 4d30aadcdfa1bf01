/*
 * Stores search states by splitting each key between a slot's position and its contents: the top
 * bits of an invertible mix choose the home, the remaining bits sit in the slot beside the depth
 * and the distance from home. Insertion and lookup share one probe walk, which ends in a locked
 * ordered map when the reachable slots are all taken. Scans turn slots back into keys by the
 * reverse arithmetic. Inserts may run in parallel, but growing or deepening copies the keys into a
 * new table and replaces the old one, so nothing else may use the set meanwhile, and places noted
 * earlier lose their meaning.
 */
#include "board/level/StateSet.h"

#include <algorithm>
#include <array>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "board/level/StateCodec.h"

namespace {

constexpr int kMinLogSize = 10;
constexpr int kSlotBits = StateSet::kPlaceBits - StateSet::kNoteBits;  // tables stay far below 2^36 slots
// The distance field gets 4 to 8 bits, so a probe looks at 16 to 256 slots before it turns to the
// side table. The minimum can cost a slot one more word.
constexpr int kMinDistanceBits = 4;
constexpr int kMaxDistanceBits = 8;
// Depth and distance can push a slot one word past its key: a 64-bit key in 1024 homes leaves 54
// bits, and with a 7-bit depth and 4 distance bits that makes 65.
constexpr std::size_t kMaxSlotWords = StateCodec::kMaxKeyWords + 1;
// A claimed slot whose other words are still being written; no stored slot is 1, as its depth field
// is never zero.
constexpr std::uint64_t kBusy = 1;

using SlotImage = std::array<std::uint64_t, kMaxSlotWords>;

// Both multipliers must stay odd, as an even one has no inverse modulo 2^64 and Unmix could not
// restore the key.
constexpr std::uint64_t kMix1 = 0xBF58476D1CE4E5B9ull;
constexpr std::uint64_t kMix2 = 0x94D049BB133111EBull;

// Newton's iteration modulo 2^64, for odd input only. Five steps are needed: the correct bits go
// 3, 6, 12, 24, 48, 96, and four steps would stop short of 64.
constexpr std::uint64_t InverseOf(std::uint64_t odd) {
    std::uint64_t inverse = odd;  // right in 3 bits; each step doubles them
    for (int step = 0; step < 5; ++step) inverse *= 2 - odd * inverse;
    return inverse;
}

// The top `shift` bits of the value are already right, and each pass makes `shift` more right from
// those above them. For a shift of 27 the passes reach 54 and then 81 bits, so two are enough.
std::uint64_t UndoShiftXor(std::uint64_t value, int shift) {
    std::uint64_t undone = value;
    for (int bits = shift; bits < 64; bits += shift) undone = value ^ (undone >> shift);
    return undone;
}

// Each step can be reversed, so different inputs never mix to the same value; a slot can therefore
// hold the mix in place of the key's first word.
std::uint64_t Mix(std::uint64_t value) {
    value = (value ^ (value >> 30)) * kMix1;
    value = (value ^ (value >> 27)) * kMix2;
    return value ^ (value >> 31);
}

// Undoes the steps of Mix in reverse order; any change to a shift or multiplier there must be made
// here too.
std::uint64_t Unmix(std::uint64_t value) {
    value = UndoShiftXor(value, 31) * InverseOf(kMix2);
    value = UndoShiftXor(value, 27) * InverseOf(kMix1);
    return UndoShiftXor(value, 30);
}

// Folds the words above the first into it before the mix, so that every word picks the home.
std::uint64_t HighHash(const std::uint64_t* key, std::size_t words) {
    // The first word is left out on purpose: a reader recovers the other words first, computes
    // this hash from them and only then can restore word 0. A one-word key gives 0.
    std::uint64_t hash = 0;
    for (std::size_t word = 1; word < words; ++word) {
        hash = (hash ^ key[word]) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    return hash;
}

// Only ORs bits in, so the target bits must be zero beforehand and `value` must have nothing above
// `count`. Ten bits at position 60 put four in the first word and six in the next.
void PutBits(std::uint64_t* words, std::size_t at, std::uint64_t value, std::size_t count) {
    if (count == 0) return;
    const std::size_t shift = at % 64;
    words[at / 64] |= value << shift;
    // Reached only with a nonzero shift, since `count` is at most 64; so the right shift stays
    // below 64.
    if (shift + count > 64) words[at / 64 + 1] |= value >> (64 - shift);
}

std::uint64_t GetBits(const std::uint64_t* words, std::size_t at, std::size_t count) {
    if (count == 0) return 0;
    const std::size_t shift = at % 64;
    std::uint64_t value = words[at / 64] >> shift;
    if (shift + count > 64) value |= words[at / 64 + 1] << (64 - shift);
    // A full word is returned unmasked because shifting by 64 is undefined.
    return count == 64 ? value : value & ((std::uint64_t{1} << count) - 1);
}

// Large tables are asked for in huge pages: their probes land anywhere, and small pages would make
// most of them miss the address cache too.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Memory from aligned new must be released with the same alignment, so the deleter carries the one
// chosen at allocation.
struct FreeWords {
    std::size_t alignment;
    void operator()(std::atomic<std::uint64_t>* words) const {
        ::operator delete (words, std::align_val_t{alignment});
    }
};
using Words = std::unique_ptr<std::atomic<std::uint64_t>[], FreeWords>;

Words ZeroWords(std::size_t count) {
    const std::size_t bytes = count * sizeof(std::atomic<std::uint64_t>);
    const std::size_t alignment = bytes >= kHugePage ? kHugePage : alignof(std::max_align_t);
    void* raw = ::operator new (bytes, std::align_val_t{alignment});
#if defined(__linux__)
    // Given before the words are first written, as the pages are backed on first touch. It is only
    // a hint, so its result is ignored.
    if (alignment == kHugePage) madvise(raw, bytes, MADV_HUGEPAGE);
#endif
    auto* words = static_cast<std::atomic<std::uint64_t>*>(raw);
    // Zero marks a free slot, so the table depends on this fill.
    std::uninitialized_value_construct_n(words, count);
    return Words(words, FreeWords{alignment});
}

}  // namespace

// The first word of a slot holds, from the lowest bit up, the distance, the depth plus one, and
// from `metaBits` on the low bits of the mix followed by the key's other words. The sizes are
// fixed once MakeTable has set them; afterwards only the words and the side table change.
struct StateSet::Table {
    std::size_t keyWords, keyBits;
    int logSize, distanceBits, depthBits, metaBits;
    std::size_t slotWords, homes, slots;
    std::uint64_t distanceMask, depthField;
    Words words;
    mutable std::mutex sideLock;
    // With the mixed word first, the map's order is also the order of homes, which lets VisitSide
    // read a range of homes as one stretch.
    std::map<std::vector<std::uint64_t>, int> side;  // the mixed first word and the others -> depth
    std::atomic<bool> anySide{false};

    std::size_t LowBits() const { return 64 - static_cast<std::size_t>(logSize); }
    int ChunkShift() const { return std::min(logSize, kChunkShift); }
    std::size_t HomeOf(std::uint64_t mixed) const { return static_cast<std::size_t>(mixed >> LowBits()); }
    // Gives -1 for a free or a busy slot, whose depth field is zero.
    int DepthIn(std::uint64_t first) const {
        return static_cast<int>((first & depthField) >> distanceBits) - 1;
    }
    std::atomic<std::uint64_t>* Slot(std::size_t slot) const { return &words[slot * slotWords]; }
    // Reads the size of the side table, so the caller must hold `sideLock`.
    std::size_t Bytes() const {
        return slots * slotWords * sizeof(std::uint64_t) +
               side.size() * (sizeof(std::uint64_t) * (keyWords + 1) + 96);
    }

    std::uint64_t MixedOf(const std::uint64_t* key) const { return Mix(key[0] ^ HighHash(key, keyWords)); }

    // The slot's words for `key` at its home: the depth, then the low bits of the mix and the other words.
    void Image(std::uint64_t mixed, const std::uint64_t* key, int depth, SlotImage& image) const {
        const std::size_t low = LowBits();
        // One is added so that a key at depth 0 still makes a nonzero word. The distance stays
        // zero here; Probe adds it for each slot it tries.
        image[0] = static_cast<std::uint64_t>(depth + 1) << distanceBits;
        if (slotWords == 1) {  // then every shift stays within the word
            image[0] |= (mixed & ((std::uint64_t{1} << low) - 1)) << metaBits;
            // The test also keeps the shift legal: a 64-bit key in 1024 homes with a 5-bit depth
            // has 10 meta bits and 54 low bits, and shifting by 64 would be undefined.
            if (keyWords > 1) image[0] |= key[1] << (metaBits + low);
            return;
        }
        // PutBits needs zeroed words, and the array starts out uninitialized.
        std::fill(image.begin() + 1, image.begin() + static_cast<std::ptrdiff_t>(slotWords), 0);
        PutBits(image.data(), metaBits, low == 64 ? mixed : mixed & ((std::uint64_t{1} << low) - 1), low);
        for (std::size_t word = 1; word < keyWords; ++word) {
            PutBits(image.data(), metaBits + low + 64 * (word - 1), key[word],
                    std::min<std::size_t>(64, keyBits - 64 * word));
        }
    }

    // The key held at `slot` whose first word is `first`; returns its depth.
    int Read(std::size_t slot, std::uint64_t first, std::uint64_t* key) const {
        SlotImage image;
        image[0] = first;
        const std::atomic<std::uint64_t>* at = Slot(slot);
        for (std::size_t word = 1; word < slotWords; ++word)
            image[word] = at[word].load(std::memory_order_relaxed);
        // The bits of the mix that were not stored come from the position: slot 1005 with distance
        // 5 means home 1000, which becomes the top bits again.
        const std::size_t home = slot - (first & distanceMask);
        const std::size_t low = LowBits();
        const std::uint64_t mixed =
            (static_cast<std::uint64_t>(home) << low) | GetBits(image.data(), metaBits, low);
        for (std::size_t word = 1; word < keyWords; ++word) {
            key[word] = GetBits(image.data(), metaBits + low + 64 * (word - 1),
                                std::min<std::size_t>(64, keyBits - 64 * word));
        }
        // Must come after the loop, since HighHash reads the words just restored.
        key[0] = Unmix(mixed) ^ HighHash(key, keyWords);
        return DepthIn(first);
    }

    void ReadSide(const std::vector<std::uint64_t>& side, std::uint64_t* key) const {
        std::copy(side.begin() + 1, side.end(), key + 1);
        key[0] = Unmix(side[0]) ^ HighHash(key, keyWords);
    }

    std::vector<std::uint64_t> SideKey(std::uint64_t mixed, const std::uint64_t* key) const {
        std::vector<std::uint64_t> side{mixed};
        side.insert(side.end(), key + 1, key + keyWords);
        return side;
    }

    // Walks the probe of `key` (whose MixedOf is `mixed`): the slot holding it, or the first free one when
    // `claim` (which it takes for the key at `depth`); -1 in the first case and the depth found in the
    // second.
    int Probe(const std::uint64_t* key, std::uint64_t mixed, int depth, bool claim,
              std::size_t* claimed = nullptr) {
        const std::size_t home = HomeOf(mixed);
        SlotImage image;
        Image(mixed, key, depth, image);
        // The depth is masked out, so a key already held at another depth still matches and keeps
        // its first depth.
        const std::uint64_t wanted = image[0] & ~depthField;
        for (std::uint64_t distance = 0; distance <= distanceMask; ++distance) {
            std::atomic<std::uint64_t>* slot = Slot(home + distance);
            std::uint64_t first = slot[0].load(std::memory_order_acquire);
            while (first == 0 || first == kBusy) {
                // A busy slot may be receiving this very key. Passing over it could store the key
                // a second time further along, so the thread waits for the first word to be
                // published.
                if (first == kBusy) {
                    first = slot[0].load(std::memory_order_acquire);
                    continue;
                }
                if (!claim) return -1;
                const std::uint64_t stored = image[0] | distance;
                // On failure `first` receives what another thread put there, and the loop examines
                // that value instead of moving on. A one-word slot is complete with this single
                // exchange and is never busy.
                if (!slot[0].compare_exchange_strong(first, slotWords == 1 ? stored : kBusy,
                                                     std::memory_order_acq_rel))
                    continue;
                for (std::size_t word = 1; word < slotWords; ++word)
                    slot[word].store(image[word], std::memory_order_relaxed);
                // The release pairs with the acquire loads above: whoever sees this word also sees
                // the words stored before it.
                if (slotWords > 1) slot[0].store(stored, std::memory_order_release);
                if (claimed) *claimed = home + distance;
                return -1;
            }
            // Equal distances at the same slot mean equal homes, so this one comparison covers the
            // home and the stored mix bits together.
            if ((first & ~depthField) != (wanted | distance)) continue;
            bool same = true;
            for (std::size_t word = 1; word < slotWords && same; ++word)
                same = slot[word].load(std::memory_order_relaxed) == image[word];
            if (same) return DepthIn(first);
        }
        // All slots within reach hold other keys. Slots are not freed during a table's life, so
        // each later probe for this key ends here too and the key cannot appear in both places.
        std::lock_guard<std::mutex> hold(sideLock);
        const std::vector<std::uint64_t> sideKey = SideKey(mixed, key);
        if (!claim) {
            const auto found = side.find(sideKey);
            return found == side.end() ? -1 : found->second;
        }
        const auto [at, added] = side.emplace(sideKey, depth);
        // Lets VisitSide skip the lock as long as nothing has overflowed.
        anySide.store(true, std::memory_order_release);
        return added ? -1 : at->second;
    }
};

// MakeTable reads `keyWords_` and `keyBits_`, so they must stay declared before `table_`.
StateSet::StateSet(std::size_t keyWords, std::size_t keyBits, int depthBits)
    : keyWords_(keyWords), keyBits_(keyBits), table_(MakeTable(kMinLogSize, depthBits)) {}

// Defined here because the unique_ptr needs the complete Table to destroy it.
StateSet::~StateSet() = default;

std::unique_ptr<StateSet::Table> StateSet::MakeTable(int logSize, int depthBits) const {
    auto table = std::make_unique<Table>();
    table->keyWords = keyWords_;
    table->keyBits = keyBits_;
    table->logSize = logSize;
    table->depthBits = depthBits;
    // The mix fills 64 bits even when the key has fewer, so shorter keys count as 64.
    const std::size_t rest = std::max<std::size_t>(keyBits_, 64) - static_cast<std::size_t>(logSize);
    // A 76-bit key with a 5-bit depth and 2^24 homes leaves 52 bits; with 9 for depth and minimum
    // distance that is 61, so one word. The 7 bits left beside key and depth all go to the
    // distance.
    table->slotWords = (rest + static_cast<std::size_t>(depthBits + kMinDistanceBits) + 63) / 64;
    table->distanceBits = static_cast<int>(std::min<std::size_t>(
        kMaxDistanceBits, table->slotWords * 64 - rest - static_cast<std::size_t>(depthBits)));
    table->metaBits = table->distanceBits + depthBits;
    table->distanceMask = (std::uint64_t{1} << table->distanceBits) - 1;
    table->depthField = ((std::uint64_t{1} << depthBits) - 1) << table->distanceBits;
    table->homes = std::size_t{1} << logSize;
    table->slots = table->homes + table->distanceMask;  // probes run past the last home, never round
    table->words = ZeroWords(table->slots * table->slotWords);
    return table;
}

// Leaves `size_` alone, as threads run here in parallel; the tallies are merged afterwards.
// `depth` must satisfy HoldsDepth, or it would run into the mix bits, and `note` must be below 16,
// or it would run into the chunk.
bool StateSet::Insert(const std::uint64_t* key, std::uint64_t mixed, int depth, Tally& tally, unsigned note) {
    std::size_t slot = table_->slots;  // stays so for a key of the side table
    if (table_->Probe(key, mixed, depth, true, &slot) >= 0) return false;
    ++tally.added;
    // Counted by home, not by slot: a key with home 16383 that lands in slot 16385 still belongs
    // to chunk 3.
    const std::size_t chunk = table_->HomeOf(mixed) >> table_->ChunkShift();
    ++tally.perChunk[chunk];
    if (slot < table_->slots) {
        tally.places.push_back(std::uint64_t{chunk} << kPlaceBits | std::uint64_t{note} << kSlotBits | slot);
    }
    return true;
}

int StateSet::DepthOf(const std::uint64_t* key) const {
    // The depth 0 is a filler that the comparison ignores.
    return table_->Probe(key, table_->MixedOf(key), 0, false);
}

std::uint64_t StateSet::Hash(const std::uint64_t* key) const {
    return table_->MixedOf(key);
}

void StateSet::Prefetch(std::uint64_t hash) const {
    __builtin_prefetch(table_->Slot(table_->HomeOf(hash)));
}

void StateSet::ForEachInChunk(std::size_t chunk, int depth,
                              const std::function<void(const std::uint64_t* key)>& visit) const {
    const std::size_t begin = chunk << table_->ChunkShift();
    ForEachInHomes(begin, begin + (std::size_t{1} << table_->ChunkShift()), depth, visit);
}

void StateSet::ForEachInHomes(std::size_t begin, std::size_t end, int depth,
                              const std::function<void(const std::uint64_t* key)>& visit) const {
    const Table& table = *table_;
    // Most slots hold other depths: the loop reads first words alone, with the fields it needs at hand.
    const std::atomic<std::uint64_t>* words = table.words.get();
    const std::size_t slotWords = table.slotWords;
    const std::uint64_t depthField = table.depthField;
    const std::uint64_t wanted = static_cast<std::uint64_t>(depth + 1) << table.distanceBits;
    const std::uint64_t distanceMask = table.distanceMask;
    std::array<std::uint64_t, StateCodec::kMaxKeyWords> key{};
    // Keys homed near the end may have been pushed up to `distanceMask` slots past it, and the
    // first slots may hold keys of earlier homes. Checking the home gives each key to exactly one
    // of two adjoining ranges.
    for (std::size_t slot = begin; slot < end + distanceMask; ++slot) {
        const std::uint64_t first = words[slot * slotWords].load(std::memory_order_relaxed);
        if ((first & depthField) != wanted) continue;  // also a free or a claimed slot
        const std::size_t home = slot - (first & distanceMask);
        if (home < begin || home >= end) continue;
        std::atomic_thread_fence(std::memory_order_acquire);  // the slot's other words
        table.Read(slot, first, key.data());
        // The buffer is reused for the next key, so `visit` must copy what it wants to keep.
        visit(key.data());
    }
    VisitSide(begin, end, depth, visit);
}

void StateSet::VisitSide(std::size_t begin, std::size_t end, int depth,
                         const std::function<void(const std::uint64_t* key)>& visit) const {
    const Table& table = *table_;
    if (!table.anySide.load(std::memory_order_acquire)) return;
    std::vector<std::vector<std::uint64_t>> sideKeys;
    {
        // Keys are copied under the lock and visited after its release; a `visit` that inserts may
        // need this same mutex and would otherwise deadlock.
        std::lock_guard<std::mutex> hold(table.sideLock);
        // A one-word vector sorts before longer ones with the same first word, so no key homed at
        // `begin` is skipped. With 8192 homes, chunk 1 starts at 4096 << 51, which is 2^63.
        for (auto at = table.side.lower_bound({static_cast<std::uint64_t>(begin) << table.LowBits()});
             at != table.side.end() && table.HomeOf(at->first[0]) < end; ++at) {
            if (at->second == depth) sideKeys.push_back(at->first);
        }
    }
    std::array<std::uint64_t, StateCodec::kMaxKeyWords> key{};
    for (const std::vector<std::uint64_t>& side : sideKeys) {
        table.ReadSide(side, key.data());
        visit(key.data());
    }
}

void StateSet::ForEachAt(std::span<const std::uint64_t> places, std::size_t chunk, int depth,
                         const std::function<void(const std::uint64_t* key, unsigned note)>& visit) const {
    const Table& table = *table_;
    const std::uint64_t slotMask = (std::uint64_t{1} << kSlotBits) - 1;
    const std::uint64_t noteMask = (std::uint64_t{1} << kNoteBits) - 1;
    std::array<std::uint64_t, StateCodec::kMaxKeyWords> key{};
    for (const std::uint64_t place : places) {
        const auto slot = static_cast<std::size_t>(place & slotMask);
        // The slot's depth is not checked against `depth`, so the places must come from the
        // current table and already be those wanted.
        table.Read(slot, table.Slot(slot)[0].load(std::memory_order_acquire), key.data());
        visit(key.data(), static_cast<unsigned>(place >> kSlotBits & noteMask));
    }
    const std::size_t begin = chunk << table.ChunkShift();
    VisitSide(begin, begin + (std::size_t{1} << table.ChunkShift()), depth,
              [&](const std::uint64_t* sideKey) { visit(sideKey, 0); });
}

void StateSet::PlacesOf(int depth, std::vector<std::uint64_t>& places, std::vector<std::uint32_t>& counts,
                        WorkerPool& pool) const {
    const Table& table = *table_;
    const std::size_t chunks = Chunks();
    // Each task writes only its own chunk's list and count, so no lock is needed, and joining the
    // lists by index gives chunk order whichever task ends first.
    std::vector<std::vector<std::uint64_t>> perChunk(chunks);
    counts.assign(chunks, 0);
    const std::uint64_t wanted = static_cast<std::uint64_t>(depth + 1) << table.distanceBits;
    // Reading a slot takes a small part of what expanding a state does.
    pool.Run(
        chunks,
        [&](std::size_t chunk, std::size_t) {
            const std::size_t begin = chunk << table.ChunkShift();
            const std::size_t end = begin + (std::size_t{1} << table.ChunkShift());
            for (std::size_t slot = begin; slot < end + table.distanceMask; ++slot) {
                // Relaxed is enough, as only the first word is used.
                const std::uint64_t first = table.Slot(slot)[0].load(std::memory_order_relaxed);
                if ((first & table.depthField) != wanted) continue;
                const std::size_t home = slot - (first & table.distanceMask);
                if (home >= begin && home < end)
                    perChunk[chunk].push_back(std::uint64_t{chunk} << kPlaceBits | slot);
            }
            counts[chunk] = static_cast<std::uint32_t>(perChunk[chunk].size());
            // Side keys are counted but have no place, so a count can exceed the number of places
            // listed for its chunk.
            VisitSide(begin, end, depth, [&](const std::uint64_t*) { ++counts[chunk]; });
        },
        table.homes / 64);
    places.clear();
    for (const std::vector<std::uint64_t>& chunk : perChunk)
        places.insert(places.end(), chunk.begin(), chunk.end());
}

std::size_t StateSet::Homes() const {
    return table_->homes;
}

std::size_t StateSet::Chunks() const {
    return table_->homes >> table_->ChunkShift();
}

std::size_t StateSet::Capacity() const {
    // Advice to the caller, 768 keys for 1024 homes; Insert does not check it.
    return table_->homes / 4 * 3;
}

bool StateSet::HoldsDepth(int depth) const {
    // The field stores depth plus one: 5 bits hold depths up to 30, and 31 needs Deepen first.
    return depth + 1 < (1 << table_->depthBits);
}

std::size_t StateSet::MemoryBytes() const {
    std::lock_guard<std::mutex> hold(table_->sideLock);
    return table_->Bytes();
}

std::size_t StateSet::TableBytes() const {
    return table_->slots * table_->slotWords * sizeof(std::uint64_t);
}

void StateSet::Grow(WorkerPool& pool) {
    // Doubling the homes moves one more bit of the key into the position, which can shorten the
    // slot: a 76-bit key with a 5-bit depth takes two words at 2^20 homes and one at 2^21.
    Rebuild(table_->logSize + 1, table_->depthBits, pool);
}

void StateSet::Deepen(WorkerPool& pool) {
    Rebuild(table_->logSize, table_->depthBits + 1, pool);
}

void StateSet::Rebuild(int logSize, int depthBits, WorkerPool& pool) {
    // Both tables exist until the end, so memory must suffice for the two; if this allocation
    // throws, the set is unchanged.
    std::unique_ptr<Table> next = MakeTable(logSize, depthBits);
    const Table& old = *table_;
    const std::size_t part = std::size_t{1} << kChunkShift;
    // Moving a state takes a small part of what expanding one does.
    pool.Run((old.slots + part - 1) / part,
             [&](std::size_t task, std::size_t) {
                 std::array<std::uint64_t, StateCodec::kMaxKeyWords> key{};
                 for (std::size_t slot = task * part; slot < std::min(old.slots, (task + 1) * part); ++slot) {
                     const std::uint64_t first = old.Slot(slot)[0].load(std::memory_order_relaxed);
                     // Only free slots are tested for: between rounds of inserts no slot is still
                     // busy.
                     if (first == 0) continue;
                     const int depth = old.Read(slot, first, key.data());
                     next->Probe(key.data(), next->MixedOf(key.data()), depth, true);
                 }
             },
             size_ / 16);
    std::array<std::uint64_t, StateCodec::kMaxKeyWords> key{};
    // Overflowed keys are probed afresh and may now find a slot. `size_` stays as it is, since the
    // same keys are held.
    for (const auto& [side, depth] : old.side) {
        old.ReadSide(side, key.data());
        next->Probe(key.data(), next->MixedOf(key.data()), depth, true);
    }
    // Must come last, as it destroys the table `old` refers to.
    table_ = std::move(next);
}
