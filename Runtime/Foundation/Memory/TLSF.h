#pragma once

#include <cstddef>

// Two-level segregated-fit heap over one caller-supplied memory pool. The control structure
// sits at the start of the pool; block headers live inside it. Not thread safe: the owner locks.
typedef void* tlsf_t;

// Visitor for tlsf_walk_heap: payload pointer, payload size, used flag, user data.
typedef void (*tlsf_walker)(void* ptr, size_t size, int used, void* user);

tlsf_t tlsf_create(void* mem, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);

void* tlsf_malloc(tlsf_t tlsf, size_t bytes);
void tlsf_free(tlsf_t tlsf, void* ptr);
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t size);

// 0 when consistent, else minus the number of inconsistencies in bitmaps and free lists.
int tlsf_check(tlsf_t tlsf);
// Visits every block of the pool; without a visitor each block is printed.
void tlsf_walk_heap(tlsf_t tlsf, tlsf_walker walker, void* user);

// Payload size of a block handed out by tlsf_malloc/tlsf_realloc: the word in front of the
// payload without its two flag bits. Inline, as every free of the heaps asks for it.
inline size_t tlsf_block_size(void* ptr)
{
    return ptr ? reinterpret_cast<const size_t*>(ptr)[-1] & ~size_t(3) : 0;
}

// Limits of this build (host pointer size): bookkeeping bytes a pool loses, smallest and largest pool.
size_t tlsf_pool_overhead();
size_t tlsf_pool_size_min();
size_t tlsf_pool_size_max();
