#pragma once

#include <cstdint>

// One row of the generated resource table; rows are sorted by hash, and hashes are distinct.
struct ResourceRow
{
    std::uint32_t hash;
    const char* data;
    int size;
};

extern const ResourceRow resourceTable[];
extern const int resourceTableSize;
