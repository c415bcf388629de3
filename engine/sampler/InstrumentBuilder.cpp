#include "engine/sampler/InstrumentBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Identifier keysetsKey ("keysets");
const juce::Identifier titleKey ("title");
const juce::Identifier pathKey ("path");
const juce::Identifier midiKeyKey ("midi_key");
const juce::Identifier overlapKey ("overlap");
const juce::Identifier qvpcmKey ("qvpcm");
const juce::Identifier filterKey ("filter");
const juce::Identifier lpFreqKey ("lp_freq");
const juce::Identifier lpQKey ("lp_q");
const juce::Identifier hpFreqKey ("hp_freq");
const juce::Identifier hpQKey ("hp_q");
const juce::Identifier playmodeKey ("playmode");
const juce::Identifier samplesKey ("samples");

float floatMember (const juce::var& object, const juce::Identifier& key)
{
    return (float) (double) object.getProperty (key, juce::var());
}

// "01" .. "09", then "10", "11", ..., "100", ...
juce::String fileNumber (int j)
{
    return j < 10 ? "0" + juce::String (j) : juce::String (j);
}

// The keyset's slot, or -1 for a number outside every slot: JUCE's own conversion to int
// would wrap a large integer into a slot and is undefined for a double no int can hold.
std::int32_t midiKeyOf (const juce::var& keyset)
{
    const juce::var key = keyset.getProperty (midiKeyKey, juce::var());
    const bool inSlots = key.isDouble() ? (double) key > -1.0 && (double) key < QVSampler::numKeysets
                                        : (juce::int64) key >= 0 && (juce::int64) key < QVSampler::numKeysets;
    return inSlots ? (int) key : -1;
}

KeysetDescriptor readDescriptor (const juce::var& keyset)
{
    KeysetDescriptor d;
    d.title = keyset.getProperty (titleKey, juce::var()).toString().toStdString();
    d.path = keyset.getProperty (pathKey, juce::var()).toString().toStdString();
    d.midiKey = midiKeyOf (keyset);
    d.overlap = floatMember (keyset, overlapKey);
    d.packed = keyset.hasProperty (qvpcmKey) ? (bool) keyset.getProperty (qvpcmKey, juce::var()) : true;

    d.hasFilter = keyset.hasProperty (filterKey);
    if (d.hasFilter)
    {
        const juce::var filter = keyset.getProperty (filterKey, juce::var());
        d.lpFreq = floatMember (filter, lpFreqKey);
        d.lpQ = floatMember (filter, lpQKey);
        d.hpFreq = floatMember (filter, hpFreqKey);
        d.hpQ = floatMember (filter, hpQKey);
    }
    return d;
}

// Beyond a whole velocity range either way the overlap's reach changes nothing (each file then
// covers every velocity, or none), so it is held there before velocities become integers; a
// reach that is not a number counts as none.
float overlapReach (float reach) noexcept
{
    return std::isnan (reach) ? 0.0f : std::clamp (reach, -1.0f, 1.0f);
}

// JUCE's JSON reader gathers a number's digits in a 64-bit integer without checking for
// overflow, which is undefined behaviour from the 19th digit on; such a description is
// treated as one that cannot be read. Digits inside strings are text and do not count.
bool holdsNumberTooLongToRead (const std::uint8_t* text, std::uint32_t size) noexcept
{
    constexpr int longestNumber = 18;
    bool inString = false;
    int digitsInARow = 0;
    for (std::uint32_t i = 0; i < size; ++i)
    {
        const auto c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }

        inString = c == '"';
        digitsInARow = c >= '0' && c <= '9' ? digitsInARow + 1 : 0;
        if (digitsInARow > longestNumber)
            return true;
    }
    return false;
}

std::int32_t playModeOf (const juce::var& keyset)
{
    const bool inTurn = keyset.hasProperty (playmodeKey)
                        && keyset.getProperty (playmodeKey, juce::var()).toString() == "roundrobin";
    return inTurn ? KeyMapEntry::sequential : KeyMapEntry::random;
}
} // namespace

InstrumentBuilder::InstrumentBuilder (QVSampler& samplerToFill) noexcept
    : unarchiver (this),
      sampler (&samplerToFill)
{
}

InstrumentBuilder::~InstrumentBuilder() = default;

std::vector<KeysetDescriptor> InstrumentBuilder::build (const juce::String&)
{
    return buildWith ([this] { return unarchiver.open(); });
}

std::vector<KeysetDescriptor> InstrumentBuilder::buildFromArchive (const void* data, std::size_t byteCount)
{
    return buildWith ([this, data, byteCount] { return unarchiver.openArchive (data, byteCount); });
}

template <typename OpenArchive>
std::vector<KeysetDescriptor> InstrumentBuilder::buildWith (OpenArchive openArchive)
{
    if (! loadedFiles.empty())
        resetBuilder();
    if (! openArchive())
        return {};
    return loadKeysets();
}

void InstrumentBuilder::resetBuilder()
{
    loadedFiles.clear();
    sampler->resetPadSettings();
    sampler->clearKeyMap();
}

std::vector<KeysetDescriptor> InstrumentBuilder::loadKeysets()
{
    std::vector<KeysetDescriptor> result;
    std::uint32_t size = 0;
    const std::uint8_t* json = unarchiver.findFile ("instrument.json", size);
    if (json == nullptr || holdsNumberTooLongToRead (json, size))
        return result;

    juce::MemoryInputStream stream (json, size, false);
    const juce::var root = juce::JSON::parse (stream);
    if (const auto* keysets = root.getProperty (keysetsKey, juce::var()).getArray())
        for (const auto& keyset : *keysets)
            loadKeyset (keyset, result);
    return result;
}

void InstrumentBuilder::loadKeyset (const juce::var& keyset, std::vector<KeysetDescriptor>& result)
{
    const KeysetDescriptor descriptor = readDescriptor (keyset);
    // The sampler has one slot per MIDI key; a keyset aimed elsewhere is left out.
    if (descriptor.midiKey < 0 || descriptor.midiKey >= QVSampler::numKeysets)
        return;

    sampler->setKeyset (descriptor);
    sampler->setPlayMode (descriptor.midiKey, playModeOf (keyset));
    result.push_back (descriptor);
    spreadOverVelocities (descriptor, collectFiles (keyset, descriptor));
}

std::vector<InstrumentBuilder::LoadedFile> InstrumentBuilder::collectFiles (const juce::var& keyset,
                                                                             const KeysetDescriptor& descriptor)
{
    std::vector<LoadedFile> files;
    const juce::String extension = descriptor.packed ? ".mpk" : ".wav";

    if (keyset.hasProperty (samplesKey))
    {
        if (const auto* names = keyset.getProperty (samplesKey, juce::var()).getArray())
            for (const auto& name : *names)
                keepIfFound (name.toString() + extension, files);
        return files;
    }

    const juce::String stem (descriptor.path);
    // Numbered files end at the first missing number.
    int j = 1;
    while (keepIfFound (stem + fileNumber (j) + extension, files))
        ++j;
    return files;
}

bool InstrumentBuilder::keepIfFound (const juce::String& name, std::vector<LoadedFile>& files)
{
    LoadedFile file;
    file.data = findArchiveFile (name, file.size);
    if (file.data == nullptr)
        return false;

    loadedFiles.push_back (file);
    files.push_back (file);
    return true;
}

// File k of n is centred on velocity 127 k / n and reaches overlap x 127 / n to either side.
void InstrumentBuilder::spreadOverVelocities (const KeysetDescriptor& descriptor, const std::vector<LoadedFile>& files)
{
    if (files.empty())
        return;

    const float d = 1.0f / (float) files.size();
    const float e = overlapReach (d * descriptor.overlap);
    for (size_t k = 1; k <= files.size(); ++k)
    {
        const float c = (float) k * d;
        const auto low = (std::int32_t) (std::max (0.0f, c - e) * 127.0f);
        const auto high = (std::int32_t) (std::min (1.0f, c + e) * 127.0f);
        const LoadedFile& file = files[k - 1];
        const SampleSource* source = descriptor.packed
                                         ? sampler->addPackedSample (file.data, file.size)
                                         : sampler->addWavSample (file.data, (std::int32_t) std::min<std::uint32_t> (file.size, 0x7fffffffu));
        if (source != nullptr)
            sampler->assignVelocityRange (descriptor.midiKey, source, low, high);
    }
}

const std::uint8_t* InstrumentBuilder::findArchiveFile (const juce::String& path, std::uint32_t& size) const
{
    const juce::String name = path.fromLastOccurrenceOf ("/", false, false);
    return unarchiver.findFile (name.toRawUTF8(), size);
}

std::unique_ptr<std::uint8_t[]> InstrumentBuilder::getFileData (const std::string& path, std::uint32_t& size)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
    juce::MemoryBlock contents;
    if (! file.existsAsFile() || ! file.loadFileAsData (contents) || contents.getSize() > 0xffffffffu)
        return nullptr;

    size = (std::uint32_t) contents.getSize();
    std::unique_ptr<std::uint8_t[]> block (new std::uint8_t[contents.getSize()]);
    std::copy_n (static_cast<const std::uint8_t*> (contents.getData()), contents.getSize(), block.get());
    return block;
}
