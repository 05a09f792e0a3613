// Memory for the cell store's row blocks: blocks of one size are cut from chunks of about 64 KiB, so that
// filling, pasting or loading many rows does not pay one heap allocation per row. A plain class without
// Qt; one pool per store, used from one thread at a time.
//
// Invariants:
// - Every block handed out sits in a chunk of its size class, behind a word that points to that chunk, so
//   that Free needs nothing but the block.
// - A chunk is in its class's open list exactly while it has a free block (never handed out or freed).
// - A chunk whose blocks are all free is given back at once, except one per class kept as a spare, so that
//   edits going to and fro at a chunk's edge do not allocate; the pool gives back every chunk when it goes
//   and must outlive every block it handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TGridRowPool {
public:
    TGridRowPool() = default;
    ~TGridRowPool();
    TGridRowPool(const TGridRowPool&) = delete;
    TGridRowPool& operator=(const TGridRowPool&) = delete;

    // Memory for one block of Bytes bytes (aligned for any pointer-sized member); raises std::bad_alloc.
    void* Allocate(std::size_t Bytes);
    // Gives back a block of any pool.
    static void Free(void* Block) noexcept;

    // Chunks held and blocks handed out (for tests and benchmarks).
    std::size_t ChunkCount() const;
    std::size_t BlockCount() const;

    static constexpr std::size_t ChunkBytes = std::size_t{1} << 16;

private:
    struct Chunk;
    struct SizeClass;
    static void unlink(Chunk* c) noexcept;
    static void pushOpen(Chunk* c) noexcept;
    static void dropChunk(Chunk* c) noexcept;
    SizeClass& classOf(std::size_t slotBytes);

    std::vector<SizeClass*> classes_;  // owned
    SizeClass* last_ = nullptr;  // the class asked for last (nearly always the one asked for next)
};
