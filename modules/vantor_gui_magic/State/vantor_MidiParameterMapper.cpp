/*
 * Turns incoming MIDI controller changes into parameter changes, using mappings kept in the shared
 * engine settings. Adding a mapping only edits the settings tree; its listener callbacks then
 * rebuild a lookup table of parameter pointers for this state. The MIDI side reads that table
 * under mapperLock, and a rebuild swaps in a finished table under the same lock.
 */
#include "vantor_MidiParameterMapper.h"

#include "vantor_ApplicationSettings.h"
#include "../Core/vantor_Identifiers.h"
#include "vantor_MagicProcessorState.h"

namespace vantor
{

MidiParameterMapper::MidiParameterMapper (MagicProcessorState& stateToUse)
    : state (stateToUse)
{
    settings->getSettings().addListener (this);
}

MidiParameterMapper::~MidiParameterMapper()
{
    // Listening stops first, so that no settings change can refill the table while it is being
    // cleared.
    settings->getSettings().removeListener (this);

    const juce::ScopedLock lock (mapperLock);
    midiMapper.clear();
}

void MidiParameterMapper::mapMidiController (int controllerNumber, const juce::String& parameterId)
{
    juce::ValueTree mapping (IDs::mapping);
    mapping.setProperty (IDs::cc, controllerNumber, nullptr);
    mapping.setProperty (IDs::parameter, parameterId, nullptr);
    // Appended last, with both properties set, so the rebuild this triggers sees a complete
    // mapping.
    getMappingSettings().appendChild (mapping, nullptr);
}

juce::ValueTree MidiParameterMapper::getMappingSettings()
{
    // Creating the node calls valueTreeChildAdded and so rebuildTable, which comes back here,
    // finds the node present and goes no deeper.
    return settings->getSettings().getOrCreateChildWithName (IDs::mappings, nullptr);
}

void MidiParameterMapper::rebuildTable()
{
    const auto mappings = getMappingSettings();

    if (! mappings.isValid())
        return;

    std::map<int, std::vector<juce::RangedAudioParameter*>> table;

    for (const auto& mapping : mappings)
    {
        const auto controller = static_cast<int> (mapping.getProperty (IDs::cc, -1));
        const auto parameterId = mapping.getProperty (IDs::parameter).toString();

        // A missing controller number reads as -1 and is skipped, as is controller 0.
        if (controller < 1 || parameterId.isEmpty())
            continue;

        // Ids this processor lacks stay in the settings, where another state may know them.
        if (auto* parameter = state.getParameterLookup().findParameter (parameterId))
            table[controller].push_back (parameter);
    }

    {
        const juce::ScopedLock lock (mapperLock);
        std::swap (midiMapper, table);
    }
    // The old table goes here, outside the lock.
}

std::vector<juce::RangedAudioParameter*> MidiParameterMapper::getMappedParameters (int controllerNumber) const
{
    const juce::ScopedLock lock (mapperLock);
    const auto found = midiMapper.find (controllerNumber);
    return found != midiMapper.end() ? found->second : std::vector<juce::RangedAudioParameter*>();
}

std::optional<MidiParameterMapper::ControllerChange> MidiParameterMapper::readControllerChange (const juce::uint8* bytes,
                                                                                               int numBytes) noexcept
{
    constexpr juce::uint8 statusMask = 0xf0, controllerStatus = 0xb0, dataLimit = 0x80;
    constexpr int controllerMessageLength = 3;

    if (bytes == nullptr || numBytes < controllerMessageLength || (bytes[0] & statusMask) != controllerStatus
        || bytes[1] >= dataLimit || bytes[2] >= dataLimit)
        return std::nullopt;

    // The bytes b2 07 64 (hex) give controller 7 with value 100.
    return ControllerChange { bytes[1], bytes[2] };
}

void MidiParameterMapper::processMidiBuffer (const juce::MidiBuffer& buffer)
{
    for (const auto metadata : buffer)
    {
        const auto change = readControllerChange (metadata.data, metadata.numBytes);

        if (! change.has_value())
            continue;

        // Recorded before the lookup, so controllers without a mapping are noticed too.
        lastController.store (change->controller);

        // Held while the parameters are set, so a rebuild cannot swap the table out from under the
        // loop.
        const juce::ScopedLock lock (mapperLock);
        const auto found = midiMapper.find (change->controller);

        if (found == midiMapper.end())
            continue;

        // Parameters take a normalised value: 0 stays 0, 64 gives about 0.504 and 127 gives 1.
        const auto value = static_cast<float> (change->value) / 127.0f;

        for (auto* parameter : found->second)
            parameter->setValueNotifyingHost (value);
    }
}

void MidiParameterMapper::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    rebuildTable();
}

void MidiParameterMapper::valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&)
{
    rebuildTable();
}

void MidiParameterMapper::valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int)
{
    rebuildTable();
}

} // namespace vantor
