#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace vantor
{

class RadioButtonManager;

/** True when a button item binds its "parameter" through a parameter attachment: it names one and the
    button stands for no radio value ("button-radio-value" void). A radio member is driven through its
    RadioButtonHandler instead.
*/
bool bindsParameterByAttachment (const juce::String& parameterId, const juce::var& radioValue) noexcept;

/** Makes one button a member of the layout-wide radio groups: a click turns off the other buttons
    of its group in the builder's RadioButtonManager and, when the group controls a parameter, sets
    the parameter to the value this button stands for; a change of the parameter to that value
    turns the button on. The button stays listed in the manager for the handler's lifetime and is
    taken off the list when the handler is destroyed. Create and destroy it on the message thread,
    before the button goes.
*/
class RadioButtonHandler : public juce::Button::Listener,
                           public juce::AudioProcessorParameter::Listener,
                           private juce::AsyncUpdater
{
public:
    /** Lists the button in the manager and listens to it; no radio value, no parameter. */
    RadioButtonHandler (juce::Button& button, RadioButtonManager& manager);

    /** Stops listening to the button and the parameter and takes the button off the manager's list. */
    ~RadioButtonHandler() override;

    /** Sets the value this button stands for and the parameter the group controls (null for none);
        with a parameter, the button is on exactly when the parameter has that value (no notification).
        Without a value (void) the handler takes no parameter: the button's attachment binds it.
    */
    void setRadioGroupValue (const juce::var& value, juce::RangedAudioParameter* parameter);

    juce::RangedAudioParameter* getParameter() const noexcept       { return parameter; }

    /** Sets the parameter to the radio value as one gesture, then turns the other group members off. */
    void buttonClicked (juce::Button* clicked) override;

    /** Turns the button on when the parameter reaches the radio value; never turns it off. Any thread. */
    void parameterValueChanged (int parameterIndex, float newValue) override;

    void parameterGestureChanged (int, bool) override {}

private:
    void handleAsyncUpdate() override;
    void turnOnWhenRadioValue (float normalisedValue);
    bool isRadioValue (float normalisedValue) const;

    juce::Button& button;
    RadioButtonManager& manager;
    juce::var radioValue;
    juce::RangedAudioParameter* parameter = nullptr;
    std::atomic<float> pendingValue { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButtonHandler)
};

} // namespace vantor
