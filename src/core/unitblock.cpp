#include "unitblock_p.h"
#include "unit_p.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace Tesmara
{

// A chunk counts the objects in it, plus one while its block fills it. Each
// object follows a header with the address of its chunk, or nullptr for an
// object of its own on the heap.
struct UnitBlock::Chunk {
    std::atomic<std::size_t> users;
    std::size_t capacity;
};

namespace
{
using ChunkHeader = UnitBlock::Chunk *;
constexpr std::size_t HeapHeaderSize = alignof(std::max_align_t);
constexpr std::size_t Alignment = alignof(UnitPrivate);
static_assert(Alignment >= sizeof(ChunkHeader) && Alignment % alignof(ChunkHeader) == 0);
// The chunk's count and size before its first object.
constexpr std::size_t ChunkSize = (sizeof(UnitBlock::Chunk) + Alignment - 1) / Alignment * Alignment;

ChunkHeader &headerOf(void *object)
{
    return *reinterpret_cast<ChunkHeader *>(static_cast<char *>(object) - sizeof(ChunkHeader));
}

std::size_t roundedUp(std::size_t size)
{
    return (size + Alignment - 1) / Alignment * Alignment;
}
} // namespace

void *UnitBlock::allocateAlone(std::size_t size)
{
    char *memory = static_cast<char *>(std::malloc(HeapHeaderSize + size));
    if (!memory)
        throw std::bad_alloc();
    void *object = memory + HeapHeaderSize;
    headerOf(object) = nullptr;
    return object;
}

UnitBlock::UnitBlock(std::size_t expectedSize)
    : m_expectedSize(expectedSize)
{
}

UnitBlock::~UnitBlock()
{
    close();
}

// A chunk takes at once a count for every object that could fit in it, plus
// its block's, and gives back the unused ones when it is closed: one atomic
// operation instead of one per object, and no object that goes early can take
// the chunk with it.
void *UnitBlock::allocate(std::size_t size)
{
    const std::size_t room = Alignment + roundedUp(size);
    if (std::size_t(m_end - m_free) < room) {
        close();
        const std::size_t capacity = std::max(room, m_expectedSize);
        char *memory = static_cast<char *>(std::malloc(ChunkSize + capacity));
        if (!memory)
            throw std::bad_alloc();
        m_chunk = new (memory) Chunk{{1 + capacity / Alignment}, capacity};
        m_free = memory + ChunkSize;
        m_end = m_free + capacity;
    }
    m_expectedSize -= std::min(m_expectedSize, room);
    void *object = m_free + Alignment;
    m_free += room;
    headerOf(object) = m_chunk;
    ++m_objects;
    return object;
}

void UnitBlock::close()
{
    if (!m_chunk)
        return;
    Chunk *chunk = m_chunk;
    m_chunk = nullptr;
    m_free = m_end = nullptr;
    chunk->users.fetch_sub(chunk->capacity / Alignment - m_objects, std::memory_order_relaxed);
    m_objects = 0;
    // The block's own count: the chunk goes here if its objects already went.
    unref(chunk);
}

void UnitBlock::unref(Chunk *chunk)
{
    if (chunk->users.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        std::free(chunk);
    }
}

void UnitBlock::release(void *object)
{
    if (Chunk *chunk = headerOf(object))
        unref(chunk);
    else
        std::free(static_cast<char *>(object) - HeapHeaderSize);
}

} // namespace Tesmara
