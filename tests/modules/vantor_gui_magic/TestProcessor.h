#pragma once

#include <vantor_gui_magic/State/vantor_MagicProcessorState.h>

/** A small audio processor as a plug-in would write it: a float "gain" (0 to 10 in steps of 0.5)
    and a bool "bypass" at the top, a choice "mode" in the group "Extras", a processor state made
    once the parameters exist, and the host's state entry points forwarded to it. Its editor is a
    plain 400 x 300 editor, so a restore has an active editor to resize.
*/
class TestProcessor : public juce::AudioProcessor
{
public:
    TestProcessor()
    {
        addParameter (gain = new juce::AudioParameterFloat ({ "gain", 1 }, "Gain", { 0.0f, 10.0f, 0.5f }, 1.0f));
        addParameter (bypass = new juce::AudioParameterBool ({ "bypass", 1 }, "Bypass", false));

        auto extras = std::make_unique<juce::AudioProcessorParameterGroup> ("extras", "Extras", "|");
        auto modeParameter = std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                           juce::StringArray { "soft", "hard" }, 0);
        mode = modeParameter.get();
        extras->addChild (std::move (modeParameter));
        addParameterGroup (std::move (extras));

        state = std::make_unique<vantor::MagicProcessorState> (*this);
    }

    struct Editor : public juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner)  { setSize (400, 300); }
    };

    const juce::String getName() const override                       { return "TestProcessor"; }
    void prepareToPlay (double, int) override                         {}
    void releaseResources() override                                  {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                      { return 0.0; }
    bool acceptsMidi() const override                                 { return true; }
    bool producesMidi() const override                                { return false; }
    juce::AudioProcessorEditor* createEditor() override               { return new Editor (*this); }
    bool hasEditor() const override                                   { return true; }
    int getNumPrograms() override                                     { return 1; }
    int getCurrentProgram() override                                  { return 0; }
    void setCurrentProgram (int) override                             {}
    const juce::String getProgramName (int) override                  { return {}; }
    void changeProgramName (int, const juce::String&) override        {}
    void getStateInformation (juce::MemoryBlock& block) override      { state->getStateInformation (block); }
    void setStateInformation (const void* data, int size) override    { state->setStateInformation (data, size); }

    juce::AudioParameterFloat* gain = nullptr;
    juce::AudioParameterBool* bypass = nullptr;
    juce::AudioParameterChoice* mode = nullptr;
    std::unique_ptr<vantor::MagicProcessorState> state;
};
