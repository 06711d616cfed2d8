/*
 * Applies a gain and a selectable waveshaper to audio and shows the result. The constructor
 * registers the parameters and creates two display sources, which prepareToPlay gives the sample
 * rate. processBlock handles MIDI first, so that mapped controllers act on the same block, then
 * processes the samples in place and pushes the buffer to both sources.
 */
#include "ExampleProcessor.h"

#include <ExampleBinaryData.h>

#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include <cmath>

ExampleProcessor::ExampleProcessor()
    : vantor::MagicAudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo())
                                                    .withOutput ("Output", juce::AudioChannelSet::stereo()))
{
    // addParameter passes ownership to the processor, so the raw pointers stay valid as long as it
    // lives.
    addParameter (gain = new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", { 0.0f, 2.0f, 0.01f }, 1.0f));
    // The choices must keep the order of the Shape enum, because processBlock casts the index to
    // it: index 1, "Soft clip", becomes Shape::soft.
    addParameter (shape = new juce::AudioParameterChoice ({ "shape", 1 }, "Shape", { "Clean", "Soft clip", "Hard clip" }, 0));
    addParameter (bypass = new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false));

    waveform = magicState.createAndAddObject<vantor::MagicWaveformSource> ("waveform");
    level = magicState.createAndAddObject<vantor::MagicLevelSource> ("level");
    magicState.setGuiValueTree (ExampleBinaryData::layout_xml);
}

float ExampleProcessor::processSample (float sample, float gainToApply, Shape shapeToApply) noexcept
{
    const auto amplified = sample * gainToApply;

    // A sample of 0.8 with a gain of 2 is amplified to 1.6: clean returns 1.6, soft about 0.92 and
    // hard 1.0.
    switch (shapeToApply)
    {
        case Shape::soft:   return std::tanh (amplified);
        case Shape::hard:   return juce::jlimit (-1.0f, 1.0f, amplified);
        case Shape::clean:  break;
    }

    return amplified;
}

void ExampleProcessor::prepareToPlay (double sampleRate, int)
{
    waveform->prepare (sampleRate);
    level->prepare (sampleRate);
}

bool ExampleProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo())
           && layouts.getMainInputChannelSet() == output;
}

void ExampleProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    // MIDI learn: controllers mapped to parameters set them, and the state sees the last controller.
    magicState.processMidiBuffer (midi);

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    if (! bypass->get())
    {
        // Read once per block, so all its samples get the same settings.
        const auto gainNow = gain->get();
        const auto shapeNow = static_cast<Shape> (shape->getIndex());

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            auto* samples = buffer.getWritePointer (channel);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                samples[i] = processSample (samples[i], gainNow, shapeNow);
        }
    }

    // Outside the bypass check, so the displays also follow a bypassed signal.
    waveform->pushAudio (buffer);
    level->pushAudio (buffer);
}

juce::ValueTree ExampleProcessor::createDefaultLayout()
{
    // A temporary state loads the layout, which leaves magicState untouched; the returned tree is
    // reference-counted and outlives it.
    vantor::MagicGUIState embedded;
    embedded.setGuiValueTree (ExampleBinaryData::layout_xml);
    return embedded.getGuiTree();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ExampleProcessor();
}
