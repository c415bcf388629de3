#pragma once

#include <cstdint>
#include <vector>

// Writes PackedSample files: a 16-byte header and a bit stream of blocks, each block holding
// the smallest magnitude width per channel that fits its frames.
namespace PackedSampleEncoder
{
// interleaved: frames x channels signed 16-bit values. Returns the whole file.
std::vector<std::uint8_t> encode (const std::vector<std::int16_t>& interleaved, int channels,
                                  int blockFrames = 32, int bits = 16);
} // namespace PackedSampleEncoder
