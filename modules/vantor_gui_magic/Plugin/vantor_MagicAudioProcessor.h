#pragma once

#include "../Builder/vantor_MagicGUIBuilder.h"
#include "../State/vantor_MagicProcessorState.h"

namespace vantor
{

/** The base of an audio processor whose editor is a layout: it owns a MagicProcessorState and makes a
    MagicPluginEditor on it, with the default layout when the state holds none. Derived processors
    add their parameters, their audio processing and the rest of juce::AudioProcessor; they may
    change how the builder is set up and which layout a state without one gets.
*/
class MagicAudioProcessor : public juce::AudioProcessor
{
public:
    /** A processor with the given buses (none by default) and an empty state. */
    explicit MagicAudioProcessor (const BusesProperties& buses = BusesProperties());
    ~MagicAudioProcessor() override;

    /** Refreshes the state's parameter lookup, makes a builder, sets it up, gives the state the
        default layout when its GUI tree has no "View", and returns a new MagicPluginEditor on the
        state with that builder.
    */
    juce::AudioProcessorEditor* createEditor() override;

    /** True: the processor always has its layout editor. */
    bool hasEditor() const override                      { return true; }

    /** Registers the engine's element types, then its named look-and-feels. */
    virtual void setUpBuilder (MagicGUIBuilder& builder);

    /** The layout a state without one gets: the built-in default layout of this processor's
        parameters and the state's plot sources.
    */
    virtual juce::ValueTree createDefaultLayout();

    /** Saves the state (the parameter values included) for the host. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Restores what getStateInformation saved; anything else changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    MagicProcessorState& getMagicState() noexcept        { return magicState; }

protected:
    MagicProcessorState magicState { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MagicAudioProcessor)
};

} // namespace vantor
