#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

/** The control panel's decisions about the device, free of any component: what a reply changes, the
    queries of the connect sequence, the gain steps and the rules of the gain value field.
*/
namespace ControlPanelLogic
{
    /** The lowest and highest gain the device takes. */
    constexpr int kMinGain = 1;
    constexpr int kMaxGain = 100;

    /** One query of the connect sequence and the pause that follows it. */
    struct ConnectQuery
    {
        uint16_t command;
        int16_t value;
    };

    /** The queries written at every link-up, in order: the firmware version and the noise-cancelling
        state three times, then the model information.
    */
    const std::array<ConnectQuery, 7>& getConnectQueries() noexcept;

    /** The pause after each connect query, beyond the one the link makes after every query. */
    constexpr int kConnectQueryPauseMs = 100;

    /** The pause after the last connect query before the panel is enabled. */
    constexpr int kEnablePauseMs = 200;

    /** A firmware version or product information: three decimal texts. */
    struct WordTexts
    {
        juce::String first, second, third;
    };

    /** What one device reply changes on the panel; an empty field leaves that state alone. */
    struct ReplyEffect
    {
        std::optional<int> gain;                 // already within kMinGain..kMaxGain
        std::optional<bool> noiseCancelOn;
        std::optional<WordTexts> firmwareVersion;
        std::optional<WordTexts> productInfo;
        std::optional<int> modelCode;
    };

    /** Interprets a reply of the device. A gain outside 1..100 is brought to the nearest end. */
    ReplyEffect interpretReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5,
                                int currentModelCode);

    /** The gain brought into 1..100. */
    int clampGain (int gain) noexcept;

    /** The gain after one press of minus (delta -1) or plus (+1), or nothing when the gain is already
        at (or beyond) that end.
    */
    std::optional<int> steppedGain (int gain, int delta) noexcept;

    /** The value field's editor after the rules for a typed gain: the text to show and the value to
        give the slider (0 for an empty text; the slider's range lifts it to 1).
    */
    struct GainFieldEdit
    {
        juce::String text;
        int sliderValue = 0;
    };

    /** A number above 100 becomes "100"; the slider gets the number; a text that starts with "0" is emptied. */
    GainFieldEdit applyGainFieldRules (const juce::String& typed);
}
