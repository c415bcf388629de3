#pragma once

#include <cstdint>

// The named, read-only byte blocks compiled into the plug-in, generated at build time from
// the asset folder. Any thread may look a block up.
namespace EmbeddedResources
{
// The resource-name hash: h = h * 31 + c over the name's bytes, each taken as a signed char.
std::uint32_t hashName (const char* name) noexcept;

// Blocks that the engine reads directly rather than through the name lookup.
extern const char* const instr_qva;
extern const int instr_qvaSize;
extern const char* const defaultpads_mxr;
extern const int defaultpads_mxrSize;
} // namespace EmbeddedResources

// Returns the data of the resource with this name and writes its size, or returns null and
// writes 0 for a null, empty or unknown name.
const char* findEmbeddedResource (const char* name, int& size) noexcept;
