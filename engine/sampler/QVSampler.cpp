/*
 * Implements the pad sampler. A note-on takes a voice from a rotating cursor, picks a sample for
 * the velocity from the pad's key map entry, derives level, rate and bus from the per-pad
 * settings, and links the voice onto the tail of an active list. renderBlock clears the buses and
 * sends, lets each listed voice mix itself in list order, and then drops the voices that stopped
 * playing. The per-pad settings live in arrays that setPadState fills from a little-endian block
 * of nine rows of 128 words, and getPadState writes them back in the same layout. Key map and
 * settings changes run on the host thread, while note and render calls work only on preallocated
 * buffers.
 */
#include "engine/sampler/QVSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Each mix buffer comes from plain new[], so this guarantee is what gives the buffers their
// 16-byte alignment.
static_assert (__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "mix buffers must be 16-byte aligned");

namespace
{
// Nine rows of numPads four-byte words: 9 × 128 × 4 = 4,608, which is padStateBytes.
constexpr int padStateRows = 9;
constexpr int busRow = 0;
// noteOn scales the voice's step by this over the output rate: at 48,000 Hz and pitch 1 the step
// is 44,100 / 48,000 = 0.91875.
constexpr float referenceRate = 44100.0f;

// A float row of the PadSettings block: its default and the range of working values its host
// parameter can reach (pan and gain v, dynamics 1 + 7v, pitch v + 0.5, sends 2v).
struct PadRow
{
    float defaultValue;
    float lowest;
    float highest;
};

constexpr float largestFloat = std::numeric_limits<float>::max();

// In stored order. Row 0, the bus, is an integer row; the reserved row means nothing, so any
// finite value may stay in it.
constexpr PadRow padRows[padStateRows] = {
    { 0.0f, 0.0f, 0.0f },                 // bus
    { 0.5f, 0.0f, 1.0f },                 // pan
    { 0.7f, 0.0f, 1.0f },                 // gain
    { 1.0f, 1.0f, 8.0f },                 // dynamics
    { 1.0f, 0.5f, 1.5f },                 // pitch
    { 0.01f, 0.0f, 1.0f },                // velocity floor
    { 0.0f, 0.0f, 2.0f },                 // room send
    { 0.0f, 0.0f, 2.0f },                 // reverb send
    { 1.0f, -largestFloat, largestFloat } // reserved
};

// A damaged block must not feed NaN, infinity or a huge level into the voices and, through
// the sends, into the reverb's feedback, where it would never die away: a non-finite value
// takes its row's default and a finite one is held inside its row's range.
float storedPadValue (float value, const PadRow& row) noexcept
{
    // For example, a gain of 5.0 becomes 1.0 and a NaN pitch becomes 1.0. The reserved row keeps
    // any finite value, since its range spans every finite float.
    return std::isfinite (value) ? std::clamp (value, row.lowest, row.highest) : row.defaultValue;
}

std::uint32_t readWord (const std::uint8_t* p) noexcept
{
    // Assembles the word byte by byte, so the block is read little-endian whatever the host's byte
    // order.
    return (std::uint32_t) p[0] | ((std::uint32_t) p[1] << 8) | ((std::uint32_t) p[2] << 16) | ((std::uint32_t) p[3] << 24);
}

void writeWord (std::uint8_t* p, std::uint32_t word) noexcept
{
    // Writes the lowest byte first, matching readWord.
    for (int b = 0; b < 4; ++b)
        p[b] = (std::uint8_t) (word >> (8 * b));
}

float floatFromWord (std::uint32_t word) noexcept
{
    float value;
    // memcpy carries the exact bit pattern across without breaking aliasing rules.
    std::memcpy (&value, &word, sizeof (value));
    return value;
}

std::uint32_t wordFromFloat (float value) noexcept
{
    std::uint32_t word;
    std::memcpy (&word, &value, sizeof (word));
    return word;
}

std::unique_ptr<float[]> zeroedBuffer (size_t length)
{
    // The trailing () value-initialises the array, so every sample starts at 0.0f.
    return std::unique_ptr<float[]> (new float[length]());
}
} // namespace

QVSampler::PanGains QVSampler::panGainsFor (float pan) noexcept
{
    // Only the side away from the pan is turned down. Pan 0.25 gives left 1 and right 0.5, pan
    // 0.75 gives left 0.5 and right 1, and pan 0.5 gives 1 and 1.
    if (pan < 0.5f)
        return { 1.0f, 2.0f * pan };
    return { 1.0f - (pan - 0.5f) * 2.0f, 1.0f };
}

QVSampler::QVSampler()
    : keyMap (new KeyMapEntry[numKeysets]),
      keysetDescriptors ((size_t) numKeysets)
{
    initKeyMap();
    resetPadSettings();
    for (auto& flag : padTriggered)
        flag.store (0);

    // Buses are interleaved stereo, so each holds 2 × 16,384 = 32,768 floats.
    for (auto& bus : busBuffers)
        bus = zeroedBuffer (2 * (size_t) maxBlockFrames);
    roomSendL = zeroedBuffer (maxBlockFrames);
    roomSendR = zeroedBuffer (maxBlockFrames);
    reverbSendL = zeroedBuffer (maxBlockFrames);
    reverbSendR = zeroedBuffer (maxBlockFrames);
}

QVSampler::~QVSampler()
{
    releaseKeyMap();
}

//==============================================================================
void QVSampler::initKeyMap() noexcept
{
    // Resets every key's entry and then destroys all sample sources, so any pointer returned by
    // addPackedSample or addWavSample is invalid afterwards.
    for (int key = 0; key < numKeysets; ++key)
        keyMap[key].reset();
    samples.clear();
}

void QVSampler::clearKeyMap() noexcept
{
    initKeyMap();
}

void QVSampler::releaseKeyMap() noexcept
{
    clearKeyMap();
    // clear keeps the vector's capacity; shrink_to_fit also releases it.
    samples.shrink_to_fit();
}

const SampleSource* QVSampler::addPackedSample (const std::uint8_t* data, std::uint32_t sampleBytes)
{
    auto source = SampleSource::fromPackedSample (data, sampleBytes);
    if (source == nullptr)
        return nullptr;
    // The returned pointer stays valid as the vector grows, because only the unique_ptr moves and
    // the source stays where it is until the key map is cleared.
    samples.push_back (std::move (source));
    return samples.back().get();
}

const SampleSource* QVSampler::addWavSample (const std::uint8_t* data, std::int32_t fileBytes)
{
    samples.push_back (SampleSource::fromWavFile (data, fileBytes));
    return samples.back().get();
}

void QVSampler::assignVelocityRange (std::int32_t key, const SampleSource* source, std::int32_t low, std::int32_t high) noexcept
{
    // A reversed range adds nothing. Otherwise the range is clipped to 0 .. 127, so low -5 and
    // high 200 cover every velocity.
    if (key < 0 || key >= numKeysets || low > high)
        return;

    for (std::int32_t v = std::max (low, 0); v <= std::min (high, KeyMapEntry::numVelocities - 1); ++v)
        keyMap[key].addSource (v, source);
}

void QVSampler::setPlayMode (std::int32_t key, std::int32_t playMode) noexcept
{
    if (key >= 0 && key < numKeysets)
        keyMap[key].playMode = playMode;
}

void QVSampler::setKeyset (KeysetDescriptor descriptor)
{
    if (descriptor.midiKey >= 0 && descriptor.midiKey < numKeysets)
        keysetDescriptors[(size_t) descriptor.midiKey] = std::move (descriptor);
}

//==============================================================================
void QVSampler::handleMidiMessage (std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                                   std::int32_t samplePosition) noexcept
{
    // Only note-on messages, on any channel, strike a pad. A note-on with velocity 0, a note-off
    // by MIDI convention, is ignored, as is every other message.
    if ((status & 0xf0) == 0x90 && data2 != 0)
        noteOn (data1, data2, samplePosition);
}

void QVSampler::noteOn (std::int32_t note, std::int32_t velocity, std::int32_t samplePosition) noexcept
{
    // Maps any note, negative ones too, to 0 .. 11: note 60 gives 0, and note -1 gives (-1 + 12) %
    // 12 = 11.
    const std::int32_t pad = (note % 12 + 12) % 12;
    // The strike is flagged for the editor even when no sample or no valid rate lets it sound.
    padTriggered[(size_t) pad].store (1, std::memory_order_relaxed);

    // The voice cursor moves on here even if the note is dropped below.
    PadVoice& candidate = findVoice();
    // MIDI velocities end at 127; a malformed larger value plays as 127.
    const std::int32_t v = std::clamp (velocity, 0, KeyMapEntry::numVelocities - 1);
    const SampleSource* sample = keyMap[pad].pickSample (v);
    // A rate that is not a positive number could only read before the sample's start.
    const float rate = (referenceRate / sampleRate) * padPitch[(size_t) pad];
    if (sample == nullptr || ! (rate > 0.0f))
        return;

    // A taken voice is still in the active list; unlinking it first keeps append from linking it
    // twice and closing a loop.
    if (candidate.playing)
        unlink (candidate);

    candidate.source = sample;
    const float floor = padVelocityFloor[(size_t) pad];
    // The dynamics exponent shapes the velocity and the floor lifts it. With v 64, dynamics 1,
    // floor 0.01 and gain 0.7, e ≈ 0.504 and level ≈ (0.504 × 0.99 + 0.01) × 0.7 ≈ 0.356. Velocity
    // 0 gives floor × gain.
    const float e = std::pow ((float) v / 127.0f, padDynamics[(size_t) pad]);
    const float level = (e * (1.0f - floor) + floor) * padGain[(size_t) pad];
    // A bus outside the four that exist (only from a stored block) mixes into bus 0.
    const std::int32_t storedBus = padBus[(size_t) pad];
    const std::int32_t bus = storedBus >= 0 && storedBus < numBuses ? storedBus : 0;

    // The sample position becomes the voice's start delay. append puts the voice at the tail, so
    // voices are mixed in the order they started.
    candidate.startVoice (std::min (rate, PadVoice::highestRate), samplePosition, bus, level, padRoomSend[(size_t) pad], padReverbSend[(size_t) pad], pad);
    append (candidate);
}

// The first free voice from the cursor on; with all busy, the one just before the cursor.
PadVoice& QVSampler::findVoice() noexcept
{
    PadVoice* candidate = nullptr;
    for (int examined = 0; examined < numVoices; ++examined)
    {
        // At most numVoices slots are examined, and the cursor moves past each one examined.
        candidate = &voices[(size_t) nextVoice];
        nextVoice = (nextVoice + 1) % numVoices;
        if (! candidate->playing)
            break;
    }
    return *candidate;
}

void QVSampler::renderBlock (std::int32_t numFrames) noexcept
{
    // A negative count renders nothing, and a count above maxBlockFrames is cut to it, since the
    // buffers hold no more.
    numFrames = std::clamp (numFrames, 0, maxBlockFrames);
    clearOutputs (numFrames);

    // All voices share the sends; only the bus pointer changes per voice.
    const PadVoice::MixTargets sends { nullptr, roomSendL.get(), roomSendR.get(), reverbSendL.get(), reverbSendR.get() };
    for (PadVoice* voice = activeHead; voice != nullptr; voice = voice->nextActive)
    {
        auto targets = sends;
        // noteOn only ever passes a bus in 0 .. 3 to startVoice, so this index stays inside
        // busBuffers.
        targets.bus = busBuffers[(size_t) voice->bus].get();
        const PanGains gains = padPanGains[(size_t) voice->pad];
        voice->mixInto (targets, numFrames, gains.left, gains.right);
    }

    // Voices that ended during this block are dropped only after every voice has been mixed, so
    // the list is not changed while it is walked.
    removeFinishedVoices();
}

void QVSampler::clearOutputs (int numFrames) noexcept
{
    for (auto& bus : busBuffers)
        std::fill (bus.get(), bus.get() + 2 * numFrames, 0.0f);
    for (float* send : { roomSendL.get(), roomSendR.get(), reverbSendL.get(), reverbSendR.get() })
        std::fill (send, send + numFrames, 0.0f);
}

void QVSampler::removeFinishedVoices() noexcept
{
    // Rebuilds the list in one pass, keeping the playing voices in their order. kept ends as the
    // new tail, so when no voice is kept, head and tail are both null.
    PadVoice* kept = nullptr;
    PadVoice* voice = activeHead;
    activeHead = nullptr;

    while (voice != nullptr)
    {
        PadVoice* following = voice->nextActive;
        voice->nextActive = nullptr;
        if (voice->playing)
        {
            (kept == nullptr ? activeHead : kept->nextActive) = voice;
            kept = voice;
        }
        voice = following;
    }
    activeTail = kept;
}

void QVSampler::unlink (PadVoice& voice) noexcept
{
    PadVoice* previous = nullptr;
    // Walks from the head while tracking the previous voice; a voice not in the list leaves the
    // list unchanged.
    for (PadVoice* v = activeHead; v != nullptr; previous = v, v = v->nextActive)
    {
        if (v != &voice)
            continue;

        (previous == nullptr ? activeHead : previous->nextActive) = v->nextActive;
        // Unlinking the tail moves the tail back to the previous voice, or to null when the list
        // empties.
        if (activeTail == v)
            activeTail = previous;
        v->nextActive = nullptr;
        return;
    }
}

void QVSampler::append (PadVoice& voice) noexcept
{
    // Clears the link first, so the appended voice ends the list.
    voice.nextActive = nullptr;
    (activeTail == nullptr ? activeHead : activeTail->nextActive) = &voice;
    activeTail = &voice;
}

//==============================================================================
void QVSampler::prepare (float newSampleRate) noexcept
{
    // Every voice is stopped and the list emptied without rendering, so no voice started at the
    // old rate keeps playing.
    sampleRate = newSampleRate;
    for (auto& voice : voices)
    {
        voice.playing = false;
        voice.nextActive = nullptr;
    }
    activeHead = activeTail = nullptr;
    for (auto& flag : padTriggered)
        flag.store (0, std::memory_order_relaxed);
}

// Rows 1 .. 8 of the PadSettings block, in stored order; row 0 is the bus.
std::array<float, QVSampler::numPads>* QVSampler::floatArrayOfPadState (int row) noexcept
{
    // row must be 0 .. 8. Row 0 gives null because the bus row holds integers, so callers loop
    // from busRow + 1.
    std::array<float, numPads>* const rows[padStateRows] = { nullptr, &padPan, &padGain, &padDynamics, &padPitch,
                                                             &padVelocityFloor, &padRoomSend, &padReverbSend, &padReserved };
    return rows[row];
}

const std::uint8_t* QVSampler::getPadState (std::int32_t& size) noexcept
{
    // The layout is row-major: pad p of row r is the word at byte 4 × (r × 128 + p). The bus row
    // stores each integer's two's-complement bits.
    for (int pad = 0; pad < numPads; ++pad)
        writeWord (padStateBuffer.data() + 4 * pad, (std::uint32_t) padBus[(size_t) pad]);

    for (int row = busRow + 1; row < padStateRows; ++row)
        for (int pad = 0; pad < numPads; ++pad)
            writeWord (padStateBuffer.data() + 4 * (row * numPads + pad), wordFromFloat ((*floatArrayOfPadState (row))[(size_t) pad]));

    // The pointer refers to a member buffer that every call rewrites.
    size = padStateBytes;
    return padStateBuffer.data();
}

std::int32_t QVSampler::setPadState (const void* data) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    // Reads exactly padStateBytes bytes, which data must hold. Bus words are stored unchecked;
    // noteOn sends any bus outside 0 .. 3 to bus 0.
    for (int pad = 0; pad < numPads; ++pad)
        padBus[(size_t) pad] = (std::int32_t) readWord (bytes + 4 * pad);

    for (int row = busRow + 1; row < padStateRows; ++row)
        for (int pad = 0; pad < numPads; ++pad)
        {
            const float value = floatFromWord (readWord (bytes + 4 * (row * numPads + pad)));
            (*floatArrayOfPadState (row))[(size_t) pad] = storedPadValue (value, padRows[row]);
        }

    // Gains are derived only after the pan row has been read, so rendering uses the new pans.
    for (int pad = 0; pad < numPads; ++pad)
        padPanGains[(size_t) pad] = panGainsFor (padPan[(size_t) pad]);
    return padStateBytes;
}

void QVSampler::resetPadSettings() noexcept
{
    padBus.fill (0);
    // PanGains {} is left 1 and right 1, the same as panGainsFor gives for the default pan 0.5.
    padPanGains.fill (PanGains {});
    for (int row = busRow + 1; row < padStateRows; ++row)
        floatArrayOfPadState (row)->fill (padRows[row].defaultValue);
    for (auto& descriptor : keysetDescriptors)
        descriptor.hasFilter = false;
}
