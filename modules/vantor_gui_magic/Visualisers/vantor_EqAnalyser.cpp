#include "vantor_EqAnalyser.h"

#include <cmath>

namespace vantor
{

namespace
{
    constexpr float lowestDecibels = -80.0f;
    const auto logLowest = std::log10 (20.0);
    const auto logRange = std::log10 (20000.0) - logLowest;
}

EqAnalyser::EqAnalyser (EqAudioSource& sourceToRead)
    : source (sourceToRead),
      block ((size_t) EqAudioSource::maxBlockSize, 0.0f),
      fftData ((size_t) frameSize, 0.0f),
      windowTable (makeWindowTable())
{
    window.clear();

    for (auto& frame : frames)
        frame.assign ((size_t) frameSize, 0.0f);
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

    const auto scale = (float) (windowSize / sum);

    for (auto& value : table)
        value *= scale;

    return table;
}

//==============================================================================
void EqAnalyser::process (juce::Rectangle<int> plotArea, double sampleRate)
{
    auto* samples = window.getWritePointer (0);

    for (auto length = source.pop (block.data()); length > 0; length = source.pop (block.data()))
    {
        const auto kept = juce::jmin (length, windowSize);
        std::copy (samples + kept, samples + windowSize, samples);
        std::copy (block.data() + (length - kept), block.data() + length, samples + (windowSize - kept));
        makeFrame();
    }

    const auto width = (float) plotArea.getWidth();
    const auto height = (float) plotArea.getHeight();

    for (auto frameRead = frameFifo.read (1); frameRead.blockSize1 == 1; frameRead = frameFifo.read (1))
    {
        const auto outline = makeOutline (frames[(size_t) frameRead.startIndex1].data(), width, height, sampleRate);
        const auto pathWrite = pathFifo.write (1);

        if (pathWrite.blockSize1 == 1)
            paths[(size_t) pathWrite.startIndex1] = outline;
    }

    for (auto pathRead = pathFifo.read (1); pathRead.blockSize1 == 1; pathRead = pathFifo.read (1))
        currentPath.swapWithPath (paths[(size_t) pathRead.startIndex1]);
}

void EqAnalyser::makeFrame()
{
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    std::copy (window.getReadPointer (0), window.getReadPointer (0) + windowSize, fftData.begin());
    juce::FloatVectorOperations::multiply (fftData.data(), windowTable.data(), (int) juce::jmin (windowTable.size(), (size_t) windowSize));

    fft.performFrequencyOnlyForwardTransform (fftData.data());

    for (int bin = 0; bin < numBins; ++bin)
    {
        const auto level = fftData[(size_t) bin] / (float) numBins;
        fftData[(size_t) bin] = std::isfinite (level) && level > 0.0f ? juce::jmax (lowestDecibels, 20.0f * std::log10 (level))
                                                                      : lowestDecibels;
    }

    const auto write = frameFifo.write (1);

    if (write.blockSize1 == 1)
        std::copy (fftData.begin(), fftData.end(), frames[(size_t) write.startIndex1].begin());
}

juce::Path EqAnalyser::makeOutline (const float* binLevels, float width, float height, double sampleRate)
{
    const auto binWidth = sampleRate / windowSize;
    const auto yFor = [height] (float decibels) { return height - (decibels - lowestDecibels) / -lowestDecibels * height; };

    juce::Path outline;
    const auto binZeroY = yFor (binLevels[0]);
    const auto firstY = std::isfinite (binZeroY) ? binZeroY : height;
    outline.startNewSubPath (0.0f, firstY);
    outline.lineTo (0.0f, firstY);

    for (int bin = 1; bin < numBins; ++bin)
    {
        const auto y = yFor (binLevels[bin]);

        if (! std::isfinite (y))
            continue;

        const auto frequency = bin * binWidth;

        if (frequency > 20000.0)
            break;

        if (frequency < 20.0 || y > height)
            continue;

        outline.lineTo (std::floor ((float) ((std::log10 (frequency) - logLowest) / logRange) * width), y);
    }

    outline.lineTo (width, height);
    outline.lineTo (0.0f, height);
    outline.closeSubPath();
    return outline;
}

} // namespace vantor
