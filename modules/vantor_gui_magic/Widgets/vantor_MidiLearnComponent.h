#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicProcessorState;

/** Shows the number of the last MIDI controller a processor state has received ("CC: 7") and lets
    the user drag it onto an item, which then maps that controller to its parameter. Without a
    processor state it draws nothing and starts no drag.
*/
class MidiLearnComponent : public juce::Component,
                           public juce::SettableTooltipClient,
                           private juce::Timer
{
public:
    MidiLearnComponent() = default;

    /** Follows the state's last controller (checked every 250 ms); null stops following. */
    void setProcessorState (MagicProcessorState* state);

    /** "CC: " and the controller number, or "CC: unknown" for 0 and below. */
    static juce::String textFor (int controllerNumber);

    /** The drag description for a controller: "dragCC:" and the number. */
    static juce::String dragDescriptionFor (int controllerNumber);

    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& event) override;

private:
    void timerCallback() override;

    MagicProcessorState* processorState = nullptr;
    int shownController = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnComponent)
};

} // namespace vantor
