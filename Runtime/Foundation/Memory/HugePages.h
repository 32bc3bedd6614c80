#pragma once

#include <cstddef>

// Large tables read at random (a hash map's buckets) miss the address-translation cache on
// nearly every access when they lie in small pages. Tables of at least kHugePageSize bytes are
// allocated at that alignment and handed to AdviseHugePages, which asks the system to back
// them with huge pages where it can; elsewhere it does nothing.
constexpr size_t kHugePageSize = size_t(2) << 20;

void AdviseHugePages(void* p, size_t size);
