/*
 * Keeps non-owning button pointers and switches off the rest of a radio group when one member is
 * activated.
 */
#include "vantor_RadioButtonManager.h"

namespace vantor
{

void RadioButtonManager::addButton (juce::Button* button)
{
    buttons.addIfNotAlreadyThere (button);
}

void RadioButtonManager::removeButton (juce::Button* button)
{
    buttons.removeAllInstancesOf (button);
}

void RadioButtonManager::buttonActivated (juce::Button* button)
{
    // Id 0 means no group in JUCE; without this test ungrouped buttons would switch each other
    // off.
    if (button == nullptr || button->getRadioGroupId() == 0)
        return;

    for (auto* other : buttons)
        if (other != button && other->getRadioGroupId() == button->getRadioGroupId())
            other->setToggleState (false, juce::dontSendNotification);
}

} // namespace vantor
