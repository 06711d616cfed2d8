#pragma once

#include <vantor_gui_magic/Plugin/vantor_MagicAudioProcessor.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicLevelSource.h>
#include <vantor_gui_magic/Visualisers/vantor_MagicWaveformSource.h>

/** The example plug-in: a gain ("gain", 0 to 2), a waveshaper ("shape": clean, soft or hard
    clipping) and a bypass switch ("bypass"), which MIDI controllers move once mapped to them (MIDI
    learn). Its output feeds the waveform source "waveform" and the level source "level"; its editor
    is the embedded layout, with the layout editor's tool box when the engine is built with it. A
    release leaves the layout editor out of the build (-DVANTOR_WITH_EDITOR=OFF); a build with it
    can turn the tool box off at run time with vantor::ToolBox::setFactory ({}) before the editor
    opens.
*/
class ExampleProcessor : public vantor::MagicAudioProcessor
{
public:
    /** Stereo in and out, the three parameters, the two sources and the embedded layout. */
    ExampleProcessor();

    /** What the shape parameter's choices do to one sample. */
    enum class Shape { clean, soft, hard };

    /** One sample after the gain and the shape. */
    static float processSample (float sample, float gain, Shape shape) noexcept;

    const juce::String getName() const override                       { return JucePlugin_Name; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override                                  {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override                      { return 0.0; }
    bool acceptsMidi() const override                                 { return true; }
    bool producesMidi() const override                                { return false; }
    int getNumPrograms() override                                     { return 1; }
    int getCurrentProgram() override                                  { return 0; }
    void setCurrentProgram (int) override                             {}
    const juce::String getProgramName (int) override                  { return "Default"; }
    void changeProgramName (int, const juce::String&) override        {}

    /** The embedded layout, for a state that holds none. */
    juce::ValueTree createDefaultLayout() override;

private:
    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterChoice* shape = nullptr;
    juce::AudioParameterBool* bypass = nullptr;
    vantor::MagicWaveformSource* waveform = nullptr;
    vantor::MagicLevelSource* level = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExampleProcessor)
};
