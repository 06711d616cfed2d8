#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace vantor
{

class ApplicationSettings;
class MagicProcessorState;

/** Maps MIDI controller numbers to a processor state's parameters. The mappings the user makes live
    in the engine settings ("mappings" with one "mapping" per controller and parameter), so every
    state of the process shares them; the table is rebuilt whenever the settings change.
    Mapping and rebuilding run on the message thread; incoming MIDI may arrive on any thread.
*/
class MidiParameterMapper : private juce::ValueTree::Listener
{
public:
    /** Listens to the engine settings; the state builds the table once its parameters are known. */
    explicit MidiParameterMapper (MagicProcessorState& state);
    ~MidiParameterMapper() override;

    /** Appends a mapping from the controller to the parameter to the settings, without checks. */
    void mapMidiController (int controllerNumber, const juce::String& parameterId);

    /** The settings' "mappings" node, created when missing. */
    juce::ValueTree getMappingSettings();

    /** The last controller number seen in incoming MIDI; -1 before any. */
    int getLastController() const noexcept      { return lastController.load(); }

    /** Builds the table from the mappings whose controller is 1 or more and whose parameter the
        state has, then puts it in place of the old one.
    */
    void rebuildTable();

    /** The parameters mapped to the controller, in the order they were mapped. */
    std::vector<juce::RangedAudioParameter*> getMappedParameters (int controllerNumber) const;

    /** A controller change: its controller number and value, both 0 to 127. */
    struct ControllerChange
    {
        int controller = 0;
        int value = 0;
    };

    /** The controller change that raw MIDI bytes hold: a status byte 0xb0 to 0xbf (any channel)
        followed by two data bytes below 0x80. Nothing for any other message, for one shorter than
        three bytes and for data bytes of 0x80 or more (bytes of a broken or cut stream).
    */
    static std::optional<ControllerChange> readControllerChange (const juce::uint8* bytes, int numBytes) noexcept;

    /** Applies the buffer's controller changes (readControllerChange; other messages are skipped):
        records each controller number as the last one and sets the parameters mapped to it to the
        controller value (0 to 127 spread over 0 to 1).
    */
    void processMidiBuffer (const juce::MidiBuffer& buffer);

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override;

    juce::SharedResourcePointer<ApplicationSettings> settings;
    juce::CriticalSection mapperLock;
    MagicProcessorState& state;
    std::atomic<int> lastController { -1 };
    std::map<int, std::vector<juce::RangedAudioParameter*>> midiMapper;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiParameterMapper)
};

} // namespace vantor
