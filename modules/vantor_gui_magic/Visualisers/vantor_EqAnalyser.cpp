/*
 * Turns queued audio into a closed spectrum outline and passes it to the drawing side. Each pass
 * slides the waiting blocks into a window, transforms a copy of it, converts the bins to decibels
 * and traces them into a path. Three paths rotate by swapping: one being built, one waiting under
 * the spin lock and one being drawn, so the lock never covers the transform or the tracing.
 */
#include "vantor_EqAnalyser.h"

#include "vantor_ColumnDecimator.h"

#include <cmath>

namespace vantor
{

namespace
{
    constexpr float lowestDecibels = -80.0f;
    const auto logLowest = std::log10 (20.0);
    const auto logRange = std::log10 (20000.0) - logLowest;
}

EqAnalyser::EqAnalyser()
    : block ((size_t) EqAudioSource::maxBlockSize, 0.0f),
      fftData ((size_t) frameSize, 0.0f),
      windowTable (makeWindowTable())
{
    window.clear();
}

std::vector<float> EqAnalyser::makeWindowTable()
{
    constexpr auto pi = 3.1415927;
    std::vector<float> table ((size_t) windowSize);
    double sum = 0.0;

    for (size_t n = 0; n < table.size(); ++n)
    {
        const auto phase = 2.0 * pi * (double) n / (windowSize - 1);
        const auto value = 0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase) - 0.01168 * std::cos (3.0 * phase);
        table[n] = (float) value;
        sum += value;
    }

    // A mean of 1 makes up for the level that the window's taper takes away.
    const auto scale = (float) (windowSize / sum);

    for (auto& value : table)
        value *= scale;

    return table;
}

//==============================================================================
bool EqAnalyser::analyse (EqAudioSource& source, int width, int height, double sampleRate)
{
    auto* samples = window.getWritePointer (0);
    auto tookAny = false;

    for (auto length = source.pop (block.data()); length > 0; length = source.pop (block.data()))
    {
        const auto kept = juce::jmin (length, windowSize);
        // Old samples move down before the new ones go in at the end: a block of 512 shifts
        // samples 512 to 2047 to 0 to 1535, then fills 1536 to 2047.
        std::copy (samples + kept, samples + windowSize, samples);
        std::copy (block.data() + (length - kept), block.data() + length, samples + (windowSize - kept));
        tookAny = true;
    }

    if (! tookAny)
        return false;

    makeFrame();
    makeOutline (analysedPath, fftData.data(), (float) juce::jmax (0, width), (float) juce::jmax (0, height), sampleRate);

    const juce::SpinLock::ScopedLockType handOver (handOverLock);
    handedOverPath.swapWithPath (analysedPath);
    outlineWaiting = true;
    return true;
}

bool EqAnalyser::takeNewestOutline()
{
    const juce::SpinLock::ScopedLockType handOver (handOverLock);

    if (! outlineWaiting)
        return false;

    currentPath.swapWithPath (handedOverPath);
    outlineWaiting = false;
    return true;
}

void EqAnalyser::makeFrame()
{
    // The in-place transform needs room for twice its size, so the buffer is cleared and only its
    // first half receives samples.
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    std::copy (window.getReadPointer (0), window.getReadPointer (0) + windowSize, fftData.begin());
    juce::FloatVectorOperations::multiply (fftData.data(), windowTable.data(), (int) juce::jmin (windowTable.size(), (size_t) windowSize));

    fft.performFrequencyOnlyForwardTransform (fftData.data());

    for (int bin = 0; bin < numBins; ++bin)
    {
        // A full-scale sine centred on a bin has a magnitude of about 1024, half the window's sum,
        // so this division puts it at 0 dB.
        const auto level = fftData[(size_t) bin] / (float) numBins;
        fftData[(size_t) bin] = std::isfinite (level) && level > 0.0f ? juce::jmax (lowestDecibels, 20.0f * std::log10 (level))
                                                                      : lowestDecibels;
    }
}

juce::Path EqAnalyser::makeOutline (const float* binLevels, float width, float height, double sampleRate)
{
    juce::Path outline;
    makeOutline (outline, binLevels, width, height, sampleRate);
    return outline;
}

void EqAnalyser::makeOutline (juce::Path& outline, const float* binLevels, float width, float height, double sampleRate)
{
    const auto binWidth = sampleRate / windowSize;
    // With a height of 200, -80 dB gives 200, -20 dB gives 50 and 0 dB gives 0.
    const auto yFor = [height] (float decibels) { return height - (decibels - lowestDecibels) / -lowestDecibels * height; };

    outline.clear();
    const auto binZeroY = yFor (binLevels[0]);
    ColumnDecimator columns (outline);
    columns.add (0.0f, std::isfinite (binZeroY) ? binZeroY : height);

    for (int bin = 1; bin < numBins; ++bin)
    {
        const auto y = yFor (binLevels[bin]);

        if (! std::isfinite (y))
            continue;

        const auto frequency = bin * binWidth;

        // Frequencies rise with the bin, so no later bin can fit: at 48 kHz bins are 23.4375 Hz
        // apart and bin 853, about 19992 Hz, is the last in range.
        if (frequency > 20000.0)
            break;

        if (frequency < 20.0 || y > height)
            continue;

        columns.add (std::floor ((float) ((std::log10 (frequency) - logLowest) / logRange) * width), y);
    }

    // The held point must go in before the corners, or the last column would be missing from the
    // outline.
    columns.finish();
    outline.lineTo (width, height);
    outline.lineTo (0.0f, height);
    outline.closeSubPath();
}

} // namespace vantor
