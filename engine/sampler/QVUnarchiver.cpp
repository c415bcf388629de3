/*
 * Reads a flat archive held in memory. openArchive copies the bytes, checks the magic tag and that
 * the name, offset and size tables fit, and keeps pointers into the copy. findFile scans the names
 * in order and returns a pointer and size inside the copy, valid until close or the next open.
 * open loads the archive embedded in the program's resources.
 */
#include "engine/sampler/QVUnarchiver.h"

#include "resources/EmbeddedResources.h"

#include <cstring>
#include <new>

namespace
{
constexpr std::uint32_t tablesStart = 32;
constexpr std::uint32_t shortestArchive = 24;

std::uint32_t readWord (const std::uint8_t* p) noexcept
{
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
}
} // namespace

QVUnarchiver::QVUnarchiver (FileDataProvider* owner) noexcept
    : provider (owner)
{
}

bool QVUnarchiver::open()
{
    return openArchive (EmbeddedResources::instr_qva, (std::size_t) EmbeddedResources::instr_qvaSize);
}

bool QVUnarchiver::openArchive (const void* data, std::size_t byteCount)
{
    close();
    // The archive needs more than 24 bytes and must fit the 32-bit size field.
    if (data == nullptr || byteCount <= shortestArchive || byteCount > 0xffffffffu)
        return false;

    // The copy means the caller's buffer need not outlive the unarchiver. A failed allocation
    // returns false instead of throwing.
    copy.reset (new (std::nothrow) std::uint8_t[byteCount]);
    if (copy == nullptr)
        return false;
    size = (std::uint32_t) byteCount;
    std::memcpy (copy.get(), data, byteCount);

    const std::uint32_t count = readWord (copy.get() + 4);
    // Each entry takes a name record plus two four-byte words, and the product is formed in 64
    // bits so that a huge count cannot wrap past the check.
    const std::uint64_t tablesEnd = count == 0 ? 0 : tablesStart + (std::uint64_t) count * (nameRecordBytes + 8);
    if (std::memcmp (copy.get(), "ravq", 4) != 0 || tablesEnd > size)
    {
        close();
        return false;
    }

    header = copy.get();
    entryCount = count;
    names = header + tablesStart;
    // The tables follow one another: names from byte 32, then the offsets, then the sizes.
    offsets = names + (std::size_t) nameRecordBytes * count;
    sizes = offsets + (std::size_t) 4 * count;
    return true;
}

const std::uint8_t* QVUnarchiver::findFile (const char* name, std::uint32_t& sizeOut) const noexcept
{
    if (header == nullptr || name == nullptr)
        return nullptr;

    for (std::uint32_t i = 0; i < entryCount; ++i)
    {
        if (! nameMatches (names + (std::size_t) nameRecordBytes * i, name))
            continue;

        const std::uint32_t offset = readWord (offsets + 4 * (std::size_t) i);
        const std::uint32_t entrySize = readWord (sizes + 4 * (std::size_t) i);
        // The first entry with the name wins. One whose data runs past the archive yields null,
        // and sizeOut is set only on success.
        if ((std::uint64_t) offset + entrySize > size)
            return nullptr;

        sizeOut = entrySize;
        return header + offset;
    }
    return nullptr;
}

void QVUnarchiver::close() noexcept
{
    copy.reset();
    size = 0;
    header = names = offsets = sizes = nullptr;
    entryCount = 0;
}

// Whole-name, case-sensitive match; a record without a terminating NUL matches nothing.
bool QVUnarchiver::nameMatches (const std::uint8_t* record, const char* name) const noexcept
{
    // Stops at the first NUL in name, so a name of nameRecordBytes characters or more never
    // matches.
    for (std::uint32_t i = 0; i < nameRecordBytes; ++i)
    {
        const auto wanted = (std::uint8_t) name[i];
        if (record[i] != wanted)
            return false;
        if (wanted == 0)
            return true;
    }
    return false;
}
