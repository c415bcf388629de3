/*
 * Builds small in-memory inputs for the sampler tests. Instrument archives come from
 * InstrumentArchiveWriter, packed 16-bit samples from PackedSampleEncoder, and RIFF/WAVE files are
 * assembled chunk by chunk in little-endian byte order. wavFile writes riffHeader, then a format
 * chunk, then an optional LIST chunk, then the data chunk, using putWord and appendChunk
 * throughout. The RIFF size field in the header is left at zero, and putWordAt can overwrite a
 * 32-bit value at an existing offset.
 */
#pragma once

#include "tools/instrument/InstrumentArchiveWriter.h"
#include "tools/instrument/PackedSampleEncoder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Small files for the sampler tests: archives, packed samples and RIFF/WAVE files made in
// memory.
namespace SamplerTestFiles
{
using Bytes = std::vector<std::uint8_t>;

// Files are added in the order given, and the writer's serialised archive is returned.
inline Bytes archiveOf (const std::vector<std::pair<std::string, Bytes>>& files)
{
    InstrumentArchiveWriter writer;
    for (const auto& [name, bytes] : files)
        writer.addFile (name, bytes);
    return writer.write();
}

inline Bytes textFile (const std::string& text)
{
    // Copies the characters byte for byte with no terminator, so "ab" gives two bytes.
    return Bytes (text.begin(), text.end());
}

// A mono packed sample whose frame k holds first + k.
inline Bytes rampSample (int frames, std::int16_t first = 1)
{
    std::vector<std::int16_t> values;
    // frames of 0 or less gives an empty sample; frames 3 with first 1 encodes 1, 2, 3.
    for (int k = 0; k < frames; ++k)
        values.push_back ((std::int16_t) (first + k));
    return PackedSampleEncoder::encode (values, 1);
}

inline Bytes constantSample (int frames, std::int16_t value, int channels = 1)
{
    // The vector holds frames * channels copies of value, for example 8 values for 4 stereo
    // frames, so its interleaving needs no arranging.
    return PackedSampleEncoder::encode (std::vector<std::int16_t> ((size_t) (frames * channels), value), channels);
}

inline void putWord (Bytes& out, std::uint32_t value, int byteCount = 4)
{
    // Appends the low byteCount bytes, least significant first, so putWord (out, 0x0102, 2)
    // appends 0x02 then 0x01; byteCount must stay between 1 and 4.
    for (int b = 0; b < byteCount; ++b)
        out.push_back ((std::uint8_t) (value >> (8 * b)));
}

inline void putWordAt (Bytes& out, size_t offset, std::uint32_t value)
{
    // The vector must already hold offset + 4 bytes, because operator[] neither grows nor checks
    // it.
    for (int b = 0; b < 4; ++b)
        out[offset + (size_t) b] = (std::uint8_t) (value >> (8 * b));
}

inline void appendChunk (Bytes& file, const char* id, const Bytes& body)
{
    // Only the first four characters of id are copied, so the terminator of a literal like "fmt "
    // is not written; the 32-bit length follows the id.
    file.insert (file.end(), id, id + 4);
    putWord (file, (std::uint32_t) body.size());
    file.insert (file.end(), body.begin(), body.end());
}

inline Bytes fmtChunkBody (int channels)
{
    Bytes body;
    // A 16-byte PCM format body: tag 1, channel count, 44100 Hz, byte rate 44100 * 2 * channels
    // (176400 for stereo), block align 2 * channels, then 16 bits per sample.
    putWord (body, 1, 2);
    putWord (body, (std::uint32_t) channels, 2);
    putWord (body, 44100);
    putWord (body, (std::uint32_t) (44100 * 2 * channels));
    putWord (body, (std::uint32_t) (2 * channels), 2);
    putWord (body, 16, 2);
    return body;
}

inline Bytes pcmBody (const std::vector<std::int16_t>& interleaved)
{
    Bytes body;
    for (auto v : interleaved)
        putWord (body, (std::uint16_t) v, 2);
    return body;
}

inline Bytes riffHeader()
{
    // The four size bytes after "RIFF" stay zero; putWordAt at offset 4 can set them.
    Bytes file { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E' };
    return file;
}

// A plain RIFF/WAVE file: "fmt ", optionally a "LIST" chunk, then "data".
inline Bytes wavFile (int channels, const std::vector<std::int16_t>& interleaved, bool listChunk = false)
{
    Bytes file = riffHeader();
    appendChunk (file, "fmt ", fmtChunkBody (channels));
    // The LIST chunk goes between fmt and data, so a reader must step over it to reach the
    // samples.
    if (listChunk)
        appendChunk (file, "LIST", textFile ("INFOISFTplim tools"));
    appendChunk (file, "data", pcmBody (interleaved));
    return file;
}
} // namespace SamplerTestFiles
