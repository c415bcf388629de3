/*
 * Lays out the archive in one pass over the collected entries. It writes a 32-byte header, then a
 * 64-byte zero-padded name per entry, a 4-byte little-endian offset per entry and a 4-byte size
 * per entry. The files' bytes follow in the order they were added.
 */
#include "tools/instrument/InstrumentArchiveWriter.h"

#include <stdexcept>

namespace
{
void putWord (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Writes the least significant byte first.
    for (int b = 0; b < 4; ++b)
        out.push_back ((std::uint8_t) (value >> (8 * b)));
}
} // namespace

void InstrumentArchiveWriter::addFile (const std::string& name, std::vector<std::uint8_t> bytes)
{
    // A limit of 63 characters keeps at least one zero byte at the end of each 64-byte name
    // record.
    if (name.empty() || name.size() > maxNameLength)
        throw std::invalid_argument ("InstrumentArchiveWriter: bad file name '" + name + "'");
    entries.push_back ({ name, std::move (bytes) });
}

std::vector<std::uint8_t> InstrumentArchiveWriter::write() const
{
    const auto count = (std::uint32_t) entries.size();
    std::vector<std::uint8_t> out { 'r', 'a', 'v', 'q' };
    putWord (out, count);
    out.resize (32, 0);

    for (const auto& entry : entries)
    {
        std::vector<std::uint8_t> record (64, 0);
        std::copy (entry.name.begin(), entry.name.end(), record.begin());
        out.insert (out.end(), record.begin(), record.end());
    }

    // Offsets count from the archive's start: 32 header bytes plus 64 + 4 + 4 table bytes per
    // entry. Two files of 10 and 20 bytes get offsets 176 and 186.
    std::uint32_t offset = 32 + 72 * count;
    for (const auto& entry : entries)
    {
        putWord (out, offset);
        offset += (std::uint32_t) entry.bytes.size();
    }
    for (const auto& entry : entries)
        putWord (out, (std::uint32_t) entry.bytes.size());

    for (const auto& entry : entries)
        out.insert (out.end(), entry.bytes.begin(), entry.bytes.end());
    return out;
}
