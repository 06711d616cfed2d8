#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace vantor
{

/** Finds an audio processor's parameters by id, and stores their values into a state tree and
    restores them from one ("PARAM" nodes with "id" and "value", the value in the parameter's own
    range). Safe to call from any thread: the host may save and restore off the message thread while
    items look parameters up.
*/
class ParameterLookup
{
public:
    /** Reads the processor's parameters at once. */
    explicit ParameterLookup (juce::AudioProcessor& processor);

    /** Adds every ranged parameter the processor now has under its id (replacing the pointer held
        for that id); entries are never removed.
    */
    void refresh();

    /** The parameter with that id, or null. */
    juce::RangedAudioParameter* findParameter (const juce::String& parameterId) const;

    /** Every id held, in character-code order. */
    juce::StringArray getParameterIds() const;

    /** Refreshes, then sets each parameter named by a "PARAM" child that has an "id" and a "value"
        to that value, snapped to a legal value of its range, and tells its listeners. Other children,
        unknown ids and values that are not finite numbers are skipped.
    */
    void restoreValues (const juce::ValueTree& tree);

    /** Refreshes, then writes each parameter's value (in its range, snapped) as a double into the
        child whose "id" is the parameter's id, or into a new "PARAM" child appended for it.
    */
    void storeValues (juce::ValueTree& tree);

private:
    std::map<juce::String, juce::RangedAudioParameter*> copyParameters() const;

    juce::AudioProcessor& processor;
    juce::CriticalSection lock;
    std::map<juce::String, juce::RangedAudioParameter*> parameters;

    JUCE_DECLARE_NON_COPYABLE (ParameterLookup)
};

} // namespace vantor
