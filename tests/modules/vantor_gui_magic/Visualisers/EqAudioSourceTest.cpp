/*
 * Checks how a queue of audio blocks passes samples from a pushing thread to a popping one. Each
 * test builds its own source with a channel tag, pushes blocks whose sample values identify them,
 * and pops them into a buffer of maxBlockSize samples. A push answers whether the block was
 * queued; a pop returns the block's length, or 0 when nothing waits. The tests go from the length
 * limit of one block, through a full ring and refused arguments, to two threads at work at once.
 */
#include <gtest/gtest.h>

#include <vantor_gui_magic/Visualisers/vantor_EqAudioSource.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
    using vantor::EqAudioSource;

    /** A block whose samples count up from the first value. */
    std::vector<float> ramp (int length, float first = 0.0f)
    {
        std::vector<float> samples ((size_t) length);

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = first + (float) i;

        return samples;
    }

    // Wraps the samples as the only channel and passes on push's answer, so false means the block
    // was not queued.
    bool pushMono (EqAudioSource& source, const std::vector<float>& samples)
    {
        const float* channels[] { samples.data() };
        return source.push (channels, 1, (int) samples.size());
    }
}

TEST (EqAudioSource, BlocksKeepAtMostTheirLast2048Samples)
{
    // What is kept is the tail of the block: of 2049 samples, sample 0 is dropped, so the first
    // value popped is 2049 - 2048 = 1 and the last is 2048.
    const struct { int length; int kept; } cases[] = { { 1, 1 }, { 512, 512 }, { 2048, 2048 }, { 2049, 2048 }, { 50000, 2048 } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.length);
        EqAudioSource source (0);
        ASSERT_TRUE (pushMono (source, ramp (testCase.length)));

        // No ramp here holds -1, so a sample that pop left unwritten cannot pass for a copied one.
        std::vector<float> out (EqAudioSource::maxBlockSize, -1.0f);
        ASSERT_EQ (source.pop (out.data()), testCase.kept);
        EXPECT_EQ (out[0], (float) (testCase.length - testCase.kept)) << "the oldest samples are the ones dropped";
        EXPECT_EQ (out[(size_t) testCase.kept - 1], (float) (testCase.length - 1));
        EXPECT_EQ (source.pop (out.data()), 0);
    }
}

TEST (EqAudioSource, AFullRingDropsNewBlocksAndKeepsTheWaitingOnesInOrder)
{
    EqAudioSource source (0);
    int accepted = 0;

    // Each block's values start at 100 times its number, so block 3 holds 300 to 303 and no two
    // blocks share a value. There must be more pushes than numSlots - 1, or the ring would never
    // refuse one.
    for (int block = 0; block < 40; ++block)
        accepted += pushMono (source, ramp (4, (float) (100 * block))) ? 1 : 0;

    EXPECT_EQ (accepted, EqAudioSource::numSlots - 1);

    std::vector<float> out (EqAudioSource::maxBlockSize);

    for (int block = 0; block < accepted; ++block)
    {
        ASSERT_EQ (source.pop (out.data()), 4);
        EXPECT_EQ (out[0], (float) (100 * block));
    }

    EXPECT_EQ (source.pop (out.data()), 0);
    EXPECT_TRUE (pushMono (source, ramp (4))) << "popping frees the slots again";
}

TEST (EqAudioSource, TheTagPicksTheChannelAndUnusableBlocksAreRefused)
{
    const auto left = ramp (8, 1000.0f);
    const auto right = ramp (8, 2000.0f);
    const float* stereo[] { left.data(), right.data() };
    const float* withNull[] { left.data(), nullptr };
    std::vector<float> out (EqAudioSource::maxBlockSize);

    // A first sample of 0 marks a row whose block must be refused; the ramps start at 1000 and
    // 2000, so the mark is free. Tags 5 and -1 name no channel of the block and fall back to
    // channel 0.
    const struct { int tag; const float* const* channels; int numChannels; int numSamples; float firstSample; } cases[] =
    {
        { 0,  stereo,   2, 8, 1000.0f },
        { 1,  stereo,   2, 8, 2000.0f },
        { 1,  stereo,   1, 8, 1000.0f },    // a mono block feeds every tag
        { 5,  stereo,   2, 8, 1000.0f },
        { -1, stereo,   2, 8, 1000.0f },
        { 1,  withNull, 2, 8, 0.0f },       // refused: the kept channel is null
        { 0,  nullptr,  2, 8, 0.0f },
        { 0,  stereo,   0, 8, 0.0f },
        { 0,  stereo,   2, 0, 0.0f },
        { 0,  stereo,   2, -5, 0.0f },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testing::Message() << "tag " << testCase.tag << ", " << testCase.numChannels << " channels, "
                                         << testCase.numSamples << " samples");
        EqAudioSource source (testCase.tag);
        const auto queued = source.push (testCase.channels, testCase.numChannels, testCase.numSamples);
        EXPECT_EQ (queued, testCase.firstSample != 0.0f);

        if (queued)
        {
            ASSERT_EQ (source.pop (out.data()), testCase.numSamples);
            EXPECT_EQ (out[0], testCase.firstSample);
        }

        EXPECT_EQ (source.pop (out.data()), 0);
    }
}

// A producer thread pushes numbered blocks while this thread pops them: every block that arrives is
// whole (all its samples carry its number, at its length) and blocks arrive in the order pushed.
TEST (EqAudioSource, AProducerThreadAndTheConsumerNeverSeeATornBlock)
{
    constexpr int numBlocks = 5000;
    EqAudioSource source (0);
    std::atomic<bool> stop { false };

    std::thread producer ([&source, &stop]
    {
        std::vector<float> samples (EqAudioSource::maxBlockSize);

        for (int block = 1; block <= numBlocks; ++block)
        {
            // The length varies between 1 and maxBlockSize and is never 0, so a pop that returns 0
            // can only mean an empty queue. Block 1 has 38 samples, block 2 has 75.
            const auto length = 1 + (block * 37) % EqAudioSource::maxBlockSize;
            std::fill (samples.begin(), samples.begin() + length, (float) block);
            const float* channels[] { samples.data() };

            // A refused push is repeated, so no number is skipped and the consumer can expect the
            // next one. Once the consumer has given up, nothing drains the ring, and without the
            // stop flag the join below would wait for ever.
            while (! source.push (channels, 1, length))
            {
                if (stop)
                    return;

                std::this_thread::yield();
            }
        }
    });

    std::vector<float> out (EqAudioSource::maxBlockSize);
    int expected = 1;

    while (expected <= numBlocks)
    {
        const auto length = source.pop (out.data());

        if (length == 0)
        {
            std::this_thread::yield();
            continue;
        }

        const auto whole = length == 1 + (expected * 37) % EqAudioSource::maxBlockSize
                        && std::all_of (out.begin(), out.begin() + length, [expected] (float s) { return s == (float) expected; });

        if (! whole)
        {
            ADD_FAILURE() << "block " << expected << " arrived torn, out of order or at the wrong length (" << length << ")";
            stop = true;
            break;
        }

        ++expected;
    }

    producer.join();
    EXPECT_EQ (source.pop (out.data()), 0);
}
