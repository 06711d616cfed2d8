/*
 * Keeps a map from parameter id to ranged parameter and carries values between the processor and a
 * state tree. Saving and restoring refresh the map first, so parameters added since construction
 * take part. The lock guards the map alone: lookups hold it briefly and loops run over a copy, so
 * no listener is called and no tree is changed while it is held.
 */
#include "vantor_ParameterLookup.h"

#include "../Core/vantor_Identifiers.h"

#include <cmath>

namespace vantor
{

ParameterLookup::ParameterLookup (juce::AudioProcessor& processorToUse)
    : processor (processorToUse)
{
    refresh();
}

void ParameterLookup::refresh()
{
    const juce::ScopedLock scopedLock (lock);

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters[ranged->getParameterID()] = ranged;
}

juce::RangedAudioParameter* ParameterLookup::findParameter (const juce::String& parameterId) const
{
    const juce::ScopedLock scopedLock (lock);
    const auto found = parameters.find (parameterId);
    return found != parameters.end() ? found->second : nullptr;
}

juce::StringArray ParameterLookup::getParameterIds() const
{
    juce::StringArray ids;

    for (const auto& entry : copyParameters())
        ids.add (entry.first);

    return ids;
}

std::map<juce::String, juce::RangedAudioParameter*> ParameterLookup::copyParameters() const
{
    const juce::ScopedLock scopedLock (lock);
    return parameters;
}

void ParameterLookup::restoreValues (const juce::ValueTree& tree)
{
    refresh();

    for (const auto& child : tree)
    {
        if (! child.hasType (IDs::param) || ! child.hasProperty (IDs::paramId) || ! child.hasProperty (IDs::paramValue))
            continue;

        auto* parameter = findParameter (child.getProperty (IDs::paramId).toString());

        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto value = static_cast<float> (static_cast<double> (child.getProperty (IDs::paramValue)));

        if (! std::isfinite (value))
            continue;

        // Snapping comes before normalising: in a linear range of 0 to 10 with steps of 0.5, a
        // stored 3.3 becomes 3.5 and then 0.35.
        const auto normalised = range.convertTo0to1 (range.snapToLegalValue (value));
        parameter->setValue (normalised);
        // setValue does not tell the listeners by itself, so without this call attached controls
        // would keep showing the old value.
        parameter->sendValueChangedMessageToListeners (normalised);
    }
}

void ParameterLookup::storeValues (juce::ValueTree& tree)
{
    refresh();

    for (const auto& [parameterId, parameter] : copyParameters())
    {
        const auto& range = parameter->getNormalisableRange();
        // The clamp comes first because convertFrom0to1 expects a proportion from 0 to 1.
        const auto value = static_cast<double> (range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()))));

        auto child = tree.getChildWithProperty (IDs::paramId, parameterId);

        // An existing child is updated in place, so saving twice into one tree does not add a
        // second node for an id.
        if (child.isValid())
        {
            child.setProperty (IDs::paramValue, value, nullptr);
        }
        else
        {
            juce::ValueTree node (IDs::param);
            node.setProperty (IDs::paramId, parameterId, nullptr);
            node.setProperty (IDs::paramValue, value, nullptr);
            tree.appendChild (node, nullptr);
        }
    }
}

} // namespace vantor
