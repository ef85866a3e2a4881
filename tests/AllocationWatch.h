#pragma once

/** Counts the heap calls made on the current thread while it lives: every
    allocation (malloc, calloc, realloc, the aligned forms and, through them,
    operator new) and every free. A program that links AllocationWatch.cpp
    replaces the C library's allocator entry points with counting ones, so the
    calls of a loaded plug-in module are seen too. */
class AllocationWatch
{
public:
    AllocationWatch();
    ~AllocationWatch();

    int allocations() const noexcept;
    int frees() const noexcept;

    AllocationWatch (const AllocationWatch&) = delete;
    AllocationWatch& operator= (const AllocationWatch&) = delete;
};
