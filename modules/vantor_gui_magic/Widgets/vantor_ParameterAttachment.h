#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace vantor
{

/** One value a widget shows, optionally bound to a processor parameter. With a parameter the value
    is the parameter's real value and follows it from any thread; without one it is a proportion
    0..1 of the widget's own. onValueChanged runs synchronously on the thread of every change,
    onValueChangedAsync afterwards on the message thread. Attach and set on the message thread.
*/
template <typename ValueType>
class ParameterAttachment : private juce::AudioProcessorParameter::Listener,
                            private juce::AsyncUpdater
{
public:
    ParameterAttachment() = default;

    ~ParameterAttachment() override
    {
        detach();
        cancelPendingUpdate();
    }

    /** Binds the value to the parameter, taking the parameter's current value, or, with null,
        unbinds it. An unbound value keeps its place: it becomes the proportion the parameter's value
        had, so a widget drawing it does not jump.
    */
    void attachToParameter (juce::RangedAudioParameter* newParameter)
    {
        if (newParameter == nullptr)
        {
            if (parameter != nullptr)
                value = juce::jlimit (ValueType (0), ValueType (1), getNormalisedValue());

            detach();
            return;
        }

        detach();
        parameter = newParameter;
        value = realValueOf (parameter->getValue());

        if (onValueChanged)
            onValueChanged();

        parameter->addListener (this);
    }

    /** Sets the value from a proportion. With a parameter the proportion goes to the parameter as it
        is (the parameter limits it) and its listeners hear it; without, it is limited to 0..1.
    */
    void setNormalisedValue (ValueType newValue)
    {
        if (parameter != nullptr)
        {
            parameter->setValue (static_cast<float> (newValue));
            parameter->sendValueChangedMessageToListeners (static_cast<float> (newValue));
        }
        else
        {
            parameterValueChanged (0, static_cast<float> (juce::jlimit (ValueType (0), ValueType (1), newValue)));
        }
    }

    /** The value as a proportion 0..1 of the parameter's range, or the own value without one. */
    ValueType getNormalisedValue() const
    {
        const auto current = value.load();
        return parameter != nullptr ? static_cast<ValueType> (parameter->convertTo0to1 (static_cast<float> (current)))
                                    : current;
    }

    /** The real value with a parameter, else the own proportion. */
    ValueType getValue() const noexcept                         { return value.load(); }

    /** The bound parameter, or null. */
    juce::RangedAudioParameter* getParameter() const noexcept   { return parameter; }

    /** Starts and ends a change gesture on the bound parameter; nothing without one. */
    void beginGesture()     { if (parameter != nullptr) parameter->beginChangeGesture(); }
    void endGesture()       { if (parameter != nullptr) parameter->endChangeGesture(); }

    std::function<void()> onValueChanged;
    std::function<void()> onValueChangedAsync;

private:
    ValueType realValueOf (float normalised) const
    {
        const auto& range = parameter->getNormalisableRange();
        return static_cast<ValueType> (range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised))));
    }

    void detach()
    {
        if (parameter != nullptr)
            parameter->removeListener (this);

        parameter = nullptr;
    }

    void parameterValueChanged (int, float newValue) override
    {
        value = parameter != nullptr ? realValueOf (newValue) : static_cast<ValueType> (newValue);

        if (onValueChanged)
            onValueChanged();

        if (onValueChangedAsync)
            triggerAsyncUpdate();
    }

    void parameterGestureChanged (int, bool) override {}

    void handleAsyncUpdate() override
    {
        if (onValueChangedAsync)
            onValueChangedAsync();
    }

    juce::RangedAudioParameter* parameter = nullptr;
    std::atomic<ValueType> value { ValueType (0) };

    JUCE_DECLARE_NON_COPYABLE (ParameterAttachment)
};

} // namespace vantor
