#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Collects named files and writes them as one InstrumentArchive: magic "ravq", the entry
// count, three zero table slots, the name, offset and size tables, then the data in order.
class InstrumentArchiveWriter
{
public:
    static constexpr size_t maxNameLength = 63;

    // Throws std::invalid_argument for an empty name or one longer than maxNameLength.
    void addFile (const std::string& name, std::vector<std::uint8_t> bytes);

    std::vector<std::uint8_t> write() const;

private:
    struct Entry
    {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };

    std::vector<Entry> entries;
};
