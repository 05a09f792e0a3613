// The row block pool: size classes, their chunks and the free blocks in them. Invariants: see GridRowPool.h.
#include "platform/GridRowPool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kWord = sizeof(void*);

// Plain words in raw memory, read and written without assuming an object there.
template <class T>
T loadWord(const unsigned char* p) noexcept
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void storeWord(unsigned char* p, T v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

struct TGridRowPool::SizeClass {
    std::size_t slotBytes = 0;  // the owner word and the block
    std::size_t perChunk = 0;
    Chunk* open = nullptr;   // chunks with a free block, most recently freed into first
    Chunk* spare = nullptr;  // an empty chunk kept for the next block
    std::size_t chunks = 0;
    std::size_t blocks = 0;
};

// A chunk's header, followed by perChunk slots; a slot is the owner word and the block.
struct alignas(16) TGridRowPool::Chunk {
    SizeClass* cls = nullptr;
    Chunk* prev = nullptr;
    Chunk* next = nullptr;
    bool inOpen = false;
    unsigned char* freeList = nullptr;  // freed slots, linked through their blocks' first words
    std::size_t bumped = 0;             // slots handed out from the start at least once
    std::size_t live = 0;
    unsigned char* slotArea() noexcept { return reinterpret_cast<unsigned char*>(this) + sizeof(Chunk); }
};

TGridRowPool::~TGridRowPool()
{
    // Every block is back by now, so every chunk left is open (a full one would hold live blocks).
    for (SizeClass* k : classes_) {
        while (k->open) {
            Chunk* c = k->open;
            unlink(c);
            dropChunk(c);
        }
        delete k;
    }
}

TGridRowPool::SizeClass& TGridRowPool::classOf(std::size_t slotBytes)
{
    for (SizeClass* k : classes_)
        if (k->slotBytes == slotBytes) return *k;
    classes_.reserve(classes_.size() + 1);
    auto* k = new SizeClass;
    k->slotBytes = slotBytes;
    k->perChunk = std::max<std::size_t>(1, (ChunkBytes - sizeof(Chunk)) / slotBytes);
    classes_.push_back(k);
    return *k;
}

void TGridRowPool::unlink(Chunk* c) noexcept
{
    if (!c->inOpen) return;
    (c->prev ? c->prev->next : c->cls->open) = c->next;
    if (c->next) c->next->prev = c->prev;
    c->prev = c->next = nullptr;
    c->inOpen = false;
}

void TGridRowPool::pushOpen(Chunk* c) noexcept
{
    SizeClass& k = *c->cls;
    c->prev = nullptr;
    c->next = k.open;
    if (k.open) k.open->prev = c;
    k.open = c;
    c->inOpen = true;
}

void TGridRowPool::dropChunk(Chunk* c) noexcept
{
    SizeClass& k = *c->cls;
    if (k.spare == c) k.spare = nullptr;
    --k.chunks;
    c->~Chunk();
    ::operator delete(static_cast<void*>(c));
}

void* TGridRowPool::Allocate(std::size_t Bytes)
{
    const std::size_t slot = kWord + ((std::max(Bytes, kWord) + kWord - 1) & ~(kWord - 1));
    SizeClass& k = last_ && last_->slotBytes == slot ? *last_ : classOf(slot);
    last_ = &k;
    Chunk* c = k.open;
    if (!c) {
        c = new (::operator new(sizeof(Chunk) + k.perChunk * k.slotBytes)) Chunk;
        c->cls = &k;
        ++k.chunks;
        pushOpen(c);
    }
    if (c == k.spare) k.spare = nullptr;
    unsigned char* s;
    if (c->freeList) {
        s = c->freeList;
        c->freeList = loadWord<unsigned char*>(s + kWord);
    } else {
        s = c->slotArea() + c->bumped++ * k.slotBytes;
    }
    storeWord(s, c);
    ++c->live;
    ++k.blocks;
    if (!c->freeList && c->bumped == k.perChunk) unlink(c);
    return s + kWord;
}

void TGridRowPool::Free(void* Block) noexcept
{
    if (!Block) return;
    unsigned char* s = static_cast<unsigned char*>(Block) - kWord;
    Chunk* c = loadWord<Chunk*>(s);
    SizeClass& k = *c->cls;
    storeWord(s + kWord, c->freeList);
    c->freeList = s;
    --c->live;
    --k.blocks;
    if (!c->inOpen) pushOpen(c);
    if (c->live > 0) return;
    if (!k.spare) {
        k.spare = c;
        return;
    }
    unlink(c);
    dropChunk(c);
}

std::size_t TGridRowPool::ChunkCount() const
{
    std::size_t n = 0;
    for (const SizeClass* k : classes_) n += k->chunks;
    return n;
}

std::size_t TGridRowPool::BlockCount() const
{
    std::size_t n = 0;
    for (const SizeClass* k : classes_) n += k->blocks;
    return n;
}
