/*
 * Collects audio on the producer's side, transforms it on a time-slice thread and draws the result
 * on the message thread. Samples are reduced to one channel as they enter the FIFO; the analysis
 * takes them out in frames that do not overlap and merges each frame's magnitudes into the held
 * bins, which buildPaths turns into a curve. Preparing, analysing and drawing exclude one another
 * through the lock. A push does not take it, so preparing must not overlap a push: it can replace
 * the memory the push writes to.
 */
#include "vantor_MagicSpectrumSource.h"

#include "vantor_ColumnDecimator.h"
#include "vantor_PlotScales.h"

#include <cmath>

namespace vantor
{

MagicSpectrumSource::AnalysisJob::AnalysisJob (MagicSpectrumSource& ownerToUse)
    : owner (ownerToUse)
{
    window.resize (fftSize);
    // The table is not normalised, so the window halves the average level: a full-scale sine
    // centred on a bin gives about fftSize / 4, which is 0.25 or -12 dB after the division in
    // useTimeSlice.
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.getRawDataPointer(), static_cast<size_t> (fftSize),
                                                              juce::dsp::WindowingFunction<float>::hann, false);
    audioFifo.clear();
    fifoSamples = audioFifo.getWritePointer (0);
    averager.clear();
}

void MagicSpectrumSource::AnalysisJob::prepare (int newFifoSize)
{
    if (audioFifo.getNumSamples() != newFifoSize)
        audioFifo.setSize (1, newFifoSize);

    fifo.setTotalSize (newFifoSize);
    fifo.reset();
    audioFifo.clear();
    // Fetched again because setSize may have moved the memory the old pointer refers to.
    fifoSamples = audioFifo.getWritePointer (0);
    averager.clear();
}

void MagicSpectrumSource::AnalysisJob::writeRegion (const juce::AudioBuffer<float>& block, int sourceStart, int fifoStart, int count) noexcept
{
    if (count <= 0)
        return;

    // Raw samples only: the buffer's own calls would touch its shared "is clear" flag from both threads.
    auto* destination = fifoSamples + fifoStart;
    const auto numChannels = block.getNumChannels();
    const auto keptChannel = owner.channel;

    if (keptChannel < 0)
    {
        juce::FloatVectorOperations::copy (destination, block.getReadPointer (0, sourceStart), count);

        for (int c = 1; c < numChannels; ++c)
            juce::FloatVectorOperations::add (destination, block.getReadPointer (c, sourceStart), count);

        juce::FloatVectorOperations::multiply (destination, 1.0f / static_cast<float> (numChannels), count);
    }
    else if (keptChannel < numChannels)
    {
        juce::FloatVectorOperations::copy (destination, block.getReadPointer (keptChannel, sourceStart), count);
    }
    else
    {
        juce::FloatVectorOperations::clear (destination, count);
    }
}

void MagicSpectrumSource::AnalysisJob::push (const juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();

    if (block.getNumChannels() <= 0 || numSamples <= 0)
        return;

    // AbstractFifo keeps one slot free to tell full from empty: an empty FIFO of 4096 takes a
    // block of 4095, while a block of 4096 is dropped.
    if (numSamples >= fifo.getTotalSize() - fifo.getNumReady())
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);
    // Near the end of the FIFO the block splits: with 4096 slots, 512 samples starting at slot
    // 4000 put 96 at the end and 416 at the front. The reader does not count them until
    // finishedWrite.
    writeRegion (block, 0, start1, size1);
    writeRegion (block, size1, start2, size2);
    fifo.finishedWrite (size1 + size2);
}

int MagicSpectrumSource::AnalysisJob::useTimeSlice()
{
    // Under the lock from the start: prepare resizes the FIFO.
    const juce::ScopedLock scope (owner.lock);

    if (fifo.getNumReady() < fftSize)
        return 10;

    fftBuffer.clear();
    auto* samples = fftBuffer.getWritePointer (0);

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToRead (fftSize, start1, size1, start2, size2);

    if (size1 > 0)
        juce::FloatVectorOperations::copy (samples, fifoSamples + start1, size1);

    if (size2 > 0)
        juce::FloatVectorOperations::copy (samples + size1, fifoSamples + start2, size2);

    // The samples are already copied, so their room goes back to the producer before the slower
    // transform starts.
    fifo.finishedRead (size1 + size2);

    const juce::ScopedNoDenormals noDenormals;

    juce::FloatVectorOperations::multiply (samples, window.getRawDataPointer(), juce::jmin (fftSize, window.size()));
    fft.performFrequencyOnlyForwardTransform (samples);

    auto* held = averager.getWritePointer (0);

    for (int i = 0; i < averager.getNumSamples(); ++i)
        held[i] = holdMagnitude (held[i], samples[i] / static_cast<float> (fftSize));

    owner.markUpdated();
    return 1;
}

//==============================================================================
MagicSpectrumSource::MagicSpectrumSource (int channelToShow)
    : channel (juce::jmax (-1, channelToShow))
{
}

float MagicSpectrumSource::holdMagnitude (float held, float magnitude) noexcept
{
    if (! std::isfinite (magnitude))
        magnitude = 0.0f;

    if (magnitude >= held)
        return magnitude;

    if (magnitude < dropMagnitude)
        return 0.0f;

    return held * fallOff;
}

int MagicSpectrumSource::fifoSizeFor (double rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0)
        return 2 * fftSize;

    // Limited as a double, before the cast, so a huge rate cannot overflow the int: 48000 gives
    // 48000, 1000 gives 4096 and 2000000 gives 1048576.
    return static_cast<int> (juce::jlimit (static_cast<double> (2 * fftSize), static_cast<double> (maxFifoSize), std::floor (rate)));
}

void MagicSpectrumSource::prepare (double newSampleRate)
{
    const juce::ScopedLock scope (lock);

    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 0.0;
    job.prepare (fifoSizeFor (sampleRate));
}

void MagicSpectrumSource::pushAudio (const juce::AudioBuffer<float>& block)
{
    job.push (block);
}

int MagicSpectrumSource::getFifoSize() const
{
    const juce::ScopedLock scope (lock);
    return job.fifo.getTotalSize();
}

float MagicSpectrumSource::getHeldValue (int bin) const
{
    const juce::ScopedLock scope (lock);
    return juce::isPositiveAndBelow (bin, job.averager.getNumSamples()) ? job.averager.getSample (0, bin) : 0.0f;
}

// The added 20 Hz puts 0 Hz on the left edge, where a plain logarithm has no value. At 48 kHz bin
// 1 is 23.4 Hz and log2 (43.4 / 20) is 1.12, so it lies 11.2 % across; 20460 Hz meets the right
// edge and higher bins fall beyond it. With a rate of 0 every bin stays on the left edge.
float MagicSpectrumSource::binToX (int bin, double rate, juce::Rectangle<float> bounds) noexcept
{
    const auto frequency = static_cast<double> (bin) * rate / fftSize;

    if (! (frequency > 0.01))
        return bounds.getX();

    return bounds.getX() + bounds.getWidth() / 10.0f * static_cast<float> (std::log2 ((frequency + 20.0) / 20.0));
}

void MagicSpectrumSource::buildPaths (juce::Path& path, juce::Path& filledPath, juce::Rectangle<float> bounds, juce::Component&)
{
    const juce::ScopedLock scope (lock);

    const auto numBins = job.averager.getNumSamples();
    const auto* held = job.averager.getReadPointer (0);
    const auto top = bounds.getY();
    const auto bottom = bounds.getBottom();

    path.clear();
    path.preallocateSpace (3 * numBins + 8);
    ColumnDecimator columns (path);
    columns.add (binToX (0, sampleRate, bounds), PlotScales::gainToY (held[0], top, bottom));

    // Higher bins lie ever closer together on the logarithmic axis: after the first 66 points, every
    // further 65 points average one bin more each.
    int group = 1;
    int counter = 0;

    for (int bin = 1; bin < numBins;)
    {
        const auto end = juce::jmin (bin + group, numBins);
        auto sum = 0.0f;

        for (int i = bin; i < end; ++i)
            sum += held[i];

        columns.add (binToX (bin, sampleRate, bounds), PlotScales::gainToY (sum / static_cast<float> (group), top, bottom));

        if (counter > 64)
            ++group;

        bin += group;
        counter = counter == 65 ? 1 : counter + 1;
    }

    // closeAlongBottom copies the path as it stands, so the decimator has to be finished first.
    columns.finish();
    PlotScales::closeAlongBottom (path, filledPath, bounds);
}

} // namespace vantor
