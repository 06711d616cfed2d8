/*
 * Keeps a radio button, the parameter its group controls and the group manager in step. A click
 * writes the button's value to the parameter and then tells the manager; a parameter change comes
 * back through parameterValueChanged() and can only turn the button on, directly on the message
 * thread or through an asynchronous update from another one. Turning buttons off after a click is
 * left to the manager.
 */
#include "vantor_RadioButtonHandler.h"

#include "../State/vantor_RadioButtonManager.h"

namespace vantor
{

bool bindsParameterByAttachment (const juce::String& parameterId, const juce::var& radioValue) noexcept
{
    // Only void counts as no value: a radio value of 0 is a value and makes the button a group
    // member.
    return parameterId.isNotEmpty() && radioValue.isVoid();
}

RadioButtonHandler::RadioButtonHandler (juce::Button& buttonToServe, RadioButtonManager& buttonManager)
    : button (buttonToServe),
      manager (buttonManager)
{
    manager.addButton (&button);
    button.addListener (this);
}

RadioButtonHandler::~RadioButtonHandler()
{
    cancelPendingUpdate();
    button.removeListener (this);

    if (parameter != nullptr)
        parameter->removeListener (this);

    manager.removeButton (&button);
}

void RadioButtonHandler::setRadioGroupValue (const juce::var& value, juce::RangedAudioParameter* newParameter)
{
    // A button that stands for no value binds its parameter through an attachment of its own.
    if (value.isVoid())
        newParameter = nullptr;

    // The listener moves only when the parameter really changes, so repeated calls with the same
    // one do not disturb the registration.
    if (newParameter != parameter)
    {
        if (parameter != nullptr)
            parameter->removeListener (this);

        parameter = newParameter;

        if (parameter != nullptr)
            parameter->addListener (this);
    }

    // Has to be stored before the toggle state is set, because isRadioValue() compares against it.
    radioValue = value;

    if (parameter != nullptr)
        button.setToggleState (isRadioValue (parameter->getValue()), juce::dontSendNotification);
}

void RadioButtonHandler::buttonClicked (juce::Button* clicked)
{
    if (parameter != nullptr)
    {
        // The radio value is in the parameter's own units, the host expects 0 to 1: in a linear
        // range of 0 to 3 with step 1, the value 2 is sent as about 0.667.
        const auto legal = parameter->getNormalisableRange().snapToLegalValue (static_cast<float> (radioValue));
        const auto target = parameter->convertTo0to1 (legal);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (target);
        parameter->endChangeGesture();
    }

    manager.buttonActivated (clicked);
}

void RadioButtonHandler::parameterValueChanged (int, float newValue)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        turnOnWhenRadioValue (newValue);
        return;
    }

    // The value is stored before the update is triggered. Several changes before the message
    // thread gets round to it collapse into one update with the latest value.
    pendingValue = newValue;
    triggerAsyncUpdate();
}

void RadioButtonHandler::handleAsyncUpdate()
{
    turnOnWhenRadioValue (pendingValue);
}

void RadioButtonHandler::turnOnWhenRadioValue (float normalisedValue)
{
    // The parameter can have been taken away between the trigger and this call, and isRadioValue()
    // uses it without a check.
    if (parameter != nullptr && isRadioValue (normalisedValue))
        button.setToggleState (true, juce::dontSendNotification);
}

bool RadioButtonHandler::isRadioValue (float normalisedValue) const
{
    // Snapping is what makes the exact comparison below work: in a range of 0 to 3 with step 1,
    // 0.667 converts to 2.001 and snaps to 2.
    const auto value = parameter->getNormalisableRange().snapToLegalValue (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)));
    return value == static_cast<float> (radioValue);
}

} // namespace vantor
