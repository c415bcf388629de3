/*
 * Checks clearing of a ringing algorithmic reverb. requestClear, called here from another thread,
 * starts a clear that spreads over later process blocks while isClearing reports true; clear()
 * empties the reverb at once. The tests run 128-frame blocks through runThrough and compare
 * silence, how long the clear takes, and the output afterwards with a reverb cleared immediately.
 */
#include "tests/engine/dsp/Float4Lanes.h"
#include "tests/engine/dsp/ReverbTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
constexpr int blockFrames = 128;

// A reverb with an open late network, still ringing from a burst.
std::unique_ptr<AlgorithmicReverb> makeRingingReverb (float rate)
{
    auto reverb = makeReverb (rate);
    requestNaturalCharacter (*reverb);
    settle (*reverb);
    // The burst runs through in 128-frame blocks, the block size every test here uses.
    runThrough (*reverb, impulse (4096), blockFrames);
    return reverb;
}

bool isSilent (const StereoSignal& s)
{
    // A negative result from firstNonZero means no non-zero sample, so both channels must be all
    // zeros.
    return firstNonZero (s.left) < 0 && firstNonZero (s.right) < 0;
}
} // namespace

TEST (ReverbClear, RequestedClearIsSilentThenRingsAsAfterAnImmediateClear)
{
    for (float rate : { 44100.0f, 192000.0f })
    {
        SCOPED_TRACE (rate);
        auto requested = makeRingingReverb (rate);
        auto immediate = makeRingingReverb (rate);

        // join returns only after the request has been made, so the next process call sees it.
        std::thread ([&] { requested->requestClear(); }).join();

        // The first block's input is dropped (a half-cleared network must not be fed either), so
        // afterwards the reverb holds no trace of it.
        EXPECT_TRUE (isSilent (runThrough (*requested, impulse (blockFrames), blockFrames)));
        // This count includes the impulse block already processed.
        int clearingFrames = blockFrames;
        while (requested->isClearing())
        {
            EXPECT_TRUE (isSilent (runThrough (*requested, StereoSignal (blockFrames), blockFrames)));
            clearingFrames += blockFrames;
        }
        immediate->clear();
        runThrough (*immediate, StereoSignal (blockFrames), blockFrames);

        // Every line is zeroed within 60 ms of audio, whatever the rate.
        EXPECT_LT (clearingFrames, (int) (0.06f * rate));

        // Both reverbs are now empty and get the same impulse, so a finished requested clear must
        // leave exactly the state an immediate clear leaves.
        const auto expected = runThrough (*immediate, impulse (16384), blockFrames);
        const auto heard = runThrough (*requested, impulse (16384), blockFrames);
        // The impulse after the clear must be heard.
        EXPECT_FALSE (isSilent (heard));
        EXPECT_EQ (heard.left, expected.left);
        EXPECT_EQ (heard.right, expected.right);
    }
}

TEST (ReverbClear, ARequestDuringAClearStartsItAgain)
{
    auto reverb = makeRingingReverb (44100.0f);
    reverb->requestClear();
    runThrough (*reverb, StereoSignal (blockFrames), blockFrames);
    // One block into the first clear, the reverb must still be clearing.
    ASSERT_TRUE (reverb->isClearing());

    int framesAfterSecondRequest = 0;
    // The second request restarts the clear: the frames until isClearing ends must equal one whole
    // clear.
    reverb->requestClear();
    while (reverb->isClearing())
    {
        runThrough (*reverb, StereoSignal (blockFrames), blockFrames);
        framesAfterSecondRequest += blockFrames;
    }

    auto once = makeRingingReverb (44100.0f);
    once->requestClear();
    int framesOfOneClear = 0;
    // The do-while counts the block that starts the clear, just as the loop above counts from the
    // first block after the second request.
    do
    {
        runThrough (*once, StereoSignal (blockFrames), blockFrames);
        framesOfOneClear += blockFrames;
    } while (once->isClearing());

    EXPECT_EQ (framesAfterSecondRequest, framesOfOneClear);
}

TEST (ReverbClear, AnImmediateClearEndsARequestedOne)
{
    auto reverb = makeRingingReverb (44100.0f);
    reverb->requestClear();
    runThrough (*reverb, StereoSignal (blockFrames), blockFrames);
    ASSERT_TRUE (reverb->isClearing());

    // clear() ends the pending request at once, so the following impulse is processed normally
    // rather than dropped.
    reverb->clear();
    EXPECT_FALSE (reverb->isClearing());
    EXPECT_FALSE (isSilent (runThrough (*reverb, impulse (4096), blockFrames)));
}
