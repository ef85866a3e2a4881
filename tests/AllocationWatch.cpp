#include "AllocationWatch.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

// The C library's own allocator, under the names glibc exports for exactly
// this purpose: the counting entry points below count, then hand over.
extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;
void __libc_free (void*) noexcept;
void* __libc_memalign (std::size_t, std::size_t) noexcept;
void* __libc_valloc (std::size_t) noexcept;
void* __libc_pvalloc (std::size_t) noexcept;
}

namespace
{
// Plain thread-locals of the program itself: reading them never allocates, so
// they are safe to touch from inside the allocator.
thread_local bool watching = false;
thread_local int allocationCount = 0;
thread_local int freeCount = 0;

void countAllocation() noexcept
{
    if (watching)
        ++allocationCount;
}

void countFree (void* p) noexcept
{
    if (watching && p != nullptr)
        ++freeCount;
}
} // namespace

AllocationWatch::AllocationWatch()
{
    allocationCount = 0;
    freeCount = 0;
    watching = true;
}

AllocationWatch::~AllocationWatch() { watching = false; }

int AllocationWatch::allocations() const noexcept { return allocationCount; }
int AllocationWatch::frees() const noexcept { return freeCount; }

// operator new and delete are left to the C++ library, which calls malloc and
// free, so they are counted here once.
extern "C"
{
void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    countAllocation();
    countFree (p);
    return __libc_realloc (p, size);
}

void free (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();

    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;

    auto* p = __libc_memalign (alignment, size);

    if (p == nullptr && size != 0)
        return ENOMEM;

    *result = p;
    return 0;
}

void* valloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_valloc (size);
}

void* pvalloc (std::size_t size)
{
    countAllocation();
    return __libc_pvalloc (size);
}
}
