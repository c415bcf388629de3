/*
 * Finds resources by hashing the name and binary-searching the generated table, whose rows are
 * sorted by hash.
 */
#include "resources/EmbeddedResources.h"

#include "resources/ResourceTable.h"

#include <algorithm>

std::uint32_t EmbeddedResources::hashName (const char* name) noexcept
{
    std::uint32_t hash = 0;
    for (const char* c = name; *c != 0; ++c)
        hash = hash * 31u + (std::uint32_t) (std::int32_t) (signed char) *c;
    return hash;
}

const char* findEmbeddedResource (const char* name, int& size) noexcept
{
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    const auto hash = EmbeddedResources::hashName (name);
    const auto* end = resourceTable + resourceTableSize;
    const auto* row = std::lower_bound (resourceTable, end, hash,
                                        [] (const ResourceRow& r, std::uint32_t h) { return r.hash < h; });
    // Only the hash is compared, never the name.
    if (row == end || row->hash != hash)
        return nullptr;

    size = row->size;
    return row->data;
}
