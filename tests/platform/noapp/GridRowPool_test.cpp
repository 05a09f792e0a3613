// The row block pool on its own: blocks of one size share chunks, never overlap, come back for reuse, and
// empty chunks go back to the heap but one spare per size.
#include "platform/GridRowPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Held {
    unsigned char* p;
    std::size_t bytes;
    unsigned char mark;
};

// Fills each block with its own mark, so that an overlap shows as a wrong byte in the other block.
void fillAll(const std::vector<Held>& v)
{
    for (const Held& h : v) std::memset(h.p, h.mark, h.bytes);
}

void expectIntact(const std::vector<Held>& v)
{
    for (const Held& h : v)
        for (std::size_t i = 0; i < h.bytes; ++i) ASSERT_EQ(h.p[i], h.mark) << "block of " << h.bytes << " at " << i;
}

}  // namespace

TEST(GridRowPool, BlocksOfOneSizeShareChunksAndNeverOverlap)
{
    TGridRowPool pool;
    std::vector<Held> v;
    for (std::size_t bytes : {std::size_t{272}, std::size_t{16}, std::size_t{1}, std::size_t{1000}}) {
        for (int i = 0; i < 2000; ++i) {
            auto* p = static_cast<unsigned char*>(pool.Allocate(bytes));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(void*), 0u);
            v.push_back({p, bytes, static_cast<unsigned char>(v.size() * 7 + 1)});
        }
    }
    EXPECT_EQ(pool.BlockCount(), v.size());
    // 8,000 blocks of four sizes, about 2.3 MB: a few dozen chunks, not one allocation per block.
    EXPECT_LE(pool.ChunkCount(), 60u);
    fillAll(v);
    expectIntact(v);
    for (const Held& h : v) TGridRowPool::Free(h.p);
    EXPECT_EQ(pool.BlockCount(), 0u);
    EXPECT_EQ(pool.ChunkCount(), 4u) << "one spare per size is kept";
}

TEST(GridRowPool, FreedBlocksAreReusedInAnyOrderAndEmptyChunksGoBack)
{
    TGridRowPool pool;
    std::mt19937 rng(5);
    std::vector<Held> v;
    unsigned char mark = 1;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 3000; ++i) v.push_back({static_cast<unsigned char*>(pool.Allocate(264)), 264, mark++});
        fillAll(v);
        std::shuffle(v.begin(), v.end(), rng);
        // Half of them back, in random order; the rest must stay untouched.
        for (std::size_t i = v.size() / 2; i < v.size(); ++i) TGridRowPool::Free(v[i].p);
        v.resize(v.size() / 2);
        expectIntact(v);
    }
    const std::size_t live = v.size();
    EXPECT_EQ(pool.BlockCount(), live);
    // Holes are filled before new chunks are cut: the chunks stay near what the live blocks need.
    const std::size_t perChunk = (TGridRowPool::ChunkBytes - 64) / (264 + sizeof(void*));
    EXPECT_LE(pool.ChunkCount(), 2 * (live / perChunk + 2));
    for (const Held& h : v) TGridRowPool::Free(h.p);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    // The spare serves the next block without a new chunk.
    void* p = pool.Allocate(264);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    TGridRowPool::Free(p);
}

TEST(GridRowPool, BlocksLargerThanAChunkStandAlone)
{
    TGridRowPool pool;
    const std::size_t big = TGridRowPool::ChunkBytes * 3 + 5;
    std::vector<Held> v;
    for (int i = 0; i < 3; ++i) v.push_back({static_cast<unsigned char*>(pool.Allocate(big)), big, static_cast<unsigned char>(i + 1)});
    fillAll(v);
    expectIntact(v);
    EXPECT_EQ(pool.ChunkCount(), 3u);
    TGridRowPool::Free(v[1].p);
    TGridRowPool::Free(v[0].p);
    EXPECT_EQ(pool.ChunkCount(), 2u);
    TGridRowPool::Free(v[2].p);
    EXPECT_EQ(pool.ChunkCount(), 1u);
    TGridRowPool::Free(nullptr);
}
