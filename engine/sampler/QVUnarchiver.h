#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Holds a private copy of an InstrumentArchive ("ravq": entry count, then tables of 64-byte
// names, offsets and sizes, then the data) and finds its files by exact name. Pointers handed
// out stay valid until the next open or the destruction of the reader.
class QVUnarchiver
{
public:
    // Hands out the bytes of a file named by a path. Set by the reader's owner and held for
    // it; the reader itself never asks it for data.
    class FileDataProvider
    {
    public:
        virtual ~FileDataProvider() = default;

        // Returns a new block with the file's bytes and writes its size, or null.
        virtual std::unique_ptr<std::uint8_t[]> getFileData (const std::string& path, std::uint32_t& size) = 0;
    };

    static constexpr std::uint32_t nameRecordBytes = 64;

    explicit QVUnarchiver (FileDataProvider* owner) noexcept;

    // Loads the archive embedded in the plug-in.
    bool open();

    // Loads the archive from these bytes (copied). On failure no copy is held.
    bool openArchive (const void* data, std::size_t byteCount);

    // The data of the first entry named exactly `name`, with its size written; null when the
    // name is absent, no archive is open or the entry would run past the end of the archive
    // (size is then left untouched).
    const std::uint8_t* findFile (const char* name, std::uint32_t& size) const noexcept;

    FileDataProvider* provider = nullptr;

private:
    std::uint32_t size = 0;
    std::unique_ptr<std::uint8_t[]> copy;
    const std::uint8_t* header = nullptr;
    const std::uint8_t* names = nullptr;
    const std::uint8_t* offsets = nullptr;
    const std::uint8_t* sizes = nullptr;
    std::uint32_t entryCount = 0;

    void close() noexcept;
    bool nameMatches (const std::uint8_t* record, const char* name) const noexcept;
};
