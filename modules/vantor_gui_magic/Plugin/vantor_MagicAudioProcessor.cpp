/*
 * Connects the host's calls to magicState: saving and restoring pass straight through, while
 * createEditor prepares the state and a builder and hands both to a new editor. setUpBuilder and
 * createDefaultLayout are virtual steps of that path.
 */
#include "vantor_MagicAudioProcessor.h"

#include "../Core/vantor_Identifiers.h"
#include "vantor_MagicPluginEditor.h"
#include "../Builder/vantor_DefaultLayout.h"

namespace vantor
{

MagicAudioProcessor::MagicAudioProcessor (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
}

MagicAudioProcessor::~MagicAudioProcessor() = default;

juce::AudioProcessorEditor* MagicAudioProcessor::createEditor()
{
    magicState.getParameterLookup().refresh();

    auto builder = std::make_unique<MagicGUIBuilder> (magicState);
    setUpBuilder (*builder);

    // Checked after setUpBuilder, so a layout that an override puts into the state is kept rather
    // than replaced by the default one.
    if (! magicState.getGuiTree().getChildWithName (IDs::view).isValid())
        magicState.setGuiTree (createDefaultLayout());

    // The editor's constructor builds from the state's tree, so the layout has to be in place by
    // now.
    return new MagicPluginEditor (magicState, std::move (builder));
}

void MagicAudioProcessor::setUpBuilder (MagicGUIBuilder& builder)
{
    builder.registerJUCEFactories();
    builder.registerJUCELookAndFeels();
}

juce::ValueTree MagicAudioProcessor::createDefaultLayout()
{
    return DefaultLayout::createDefaultLayout (magicState, getParameterTree());
}

void MagicAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    magicState.getStateInformation (destData);
}

void MagicAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    magicState.setStateInformation (data, sizeInBytes);
}

} // namespace vantor
