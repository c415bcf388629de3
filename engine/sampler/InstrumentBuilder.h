#pragma once

#include "engine/sampler/KeysetDescriptor.h"
#include "engine/sampler/QVSampler.h"
#include "engine/sampler/QVUnarchiver.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// Turns an instrument archive into a playable instrument: reads its "instrument.json",
// stores each keyset's descriptor in the sampler and spreads the keyset's sample files over
// the velocities of its key-map entry. Runs on the host thread, never while the sampler
// renders. The sample sources point into this builder's archive copy, so the builder must
// outlive the sampler's use of them.
class InstrumentBuilder : public QVUnarchiver::FileDataProvider
{
public:
    // A sample file found in the archive; the bytes belong to the archive copy.
    struct LoadedFile
    {
        const std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
    };

    // Only keeps the sampler's address, so a sampler constructed after the builder is fine.
    explicit InstrumentBuilder (QVSampler& samplerToFill) noexcept;
    ~InstrumentBuilder() override;

    // Builds from the archive embedded in the plug-in. The location is not used.
    std::vector<KeysetDescriptor> build (const juce::String& location);

    // Builds from an archive held in these bytes (copied).
    std::vector<KeysetDescriptor> buildFromArchive (const void* data, std::size_t byteCount);

    void resetBuilder();

    // Looks up the last "/"-separated part of path in the archive.
    const std::uint8_t* findArchiveFile (const juce::String& path, std::uint32_t& size) const;

    // Reads a whole file from disk into a new block; null for a missing or unreadable file.
    std::unique_ptr<std::uint8_t[]> getFileData (const std::string& path, std::uint32_t& size) override;

    const std::vector<LoadedFile>& getLoadedFiles() const noexcept { return loadedFiles; }

private:
    QVUnarchiver unarchiver;
    QVSampler* sampler;
    std::vector<LoadedFile> loadedFiles;

    template <typename OpenArchive>
    std::vector<KeysetDescriptor> buildWith (OpenArchive openArchive);
    std::vector<KeysetDescriptor> loadKeysets();
    void loadKeyset (const juce::var& keyset, std::vector<KeysetDescriptor>& result);
    std::vector<LoadedFile> collectFiles (const juce::var& keyset, const KeysetDescriptor& descriptor);
    bool keepIfFound (const juce::String& name, std::vector<LoadedFile>& files);
    void spreadOverVelocities (const KeysetDescriptor& descriptor, const std::vector<LoadedFile>& files);
};
