// The allocator that puts the units of a category into a few allocations.
#pragma once

#include <cstddef>

namespace Tesmara
{

// Room for the units of a category in one allocation instead of one each
// (see UnitPrivate's operator new); the allocation goes with the last of its
// units. Units that do not fit start a new one.
class UnitBlock
{
public:
    // Room for units of about this many bytes in all.
    explicit UnitBlock(std::size_t expectedSize);
    ~UnitBlock();
    UnitBlock(const UnitBlock &) = delete;
    UnitBlock &operator=(const UnitBlock &) = delete;

    // Room for an object of this size, after a header that names its chunk.
    void *allocate(std::size_t size);
    // Room for an object of its own on the heap, after a header that says so.
    static void *allocateAlone(std::size_t size);
    // Gives the object's room back, whichever way it was allocated; a chunk
    // goes with its last object.
    static void release(void *object);

    // One allocation of the block (see unitblock.cpp).
    struct Chunk;

private:
    static void unref(Chunk *chunk);
    void close();

    Chunk *m_chunk = nullptr;
    char *m_free = nullptr;
    char *m_end = nullptr;
    std::size_t m_expectedSize;
    std::size_t m_objects = 0;
};

} // namespace Tesmara
