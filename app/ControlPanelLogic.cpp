/*
 * Turns device replies and typed or stepped gains into plain values for the panel to apply, and
 * supplies the table of connect queries. The functions keep no changing state: what they need
 * comes in as arguments and the outcome goes back as the result, with clampGain bounding reported
 * and stepped gains.
 */
#include "ControlPanelLogic.h"

#include "DeviceProtocol.h"

namespace ControlPanelLogic
{
    using namespace DeviceProtocol;

    const std::array<ConnectQuery, 7>& getConnectQueries() noexcept
    {
        static constexpr std::array<ConnectQuery, 7> queries { {
            { kCmdFirmwareVersion, kQueryInfo }, { kCmdNoiseCancel, kQueryState },
            { kCmdFirmwareVersion, kQueryInfo }, { kCmdNoiseCancel, kQueryState },
            { kCmdFirmwareVersion, kQueryInfo }, { kCmdNoiseCancel, kQueryState },
            { kCmdModelInfo, kQueryInfo }
        } };

        return queries;
    }

    int clampGain (int gain) noexcept
    {
        return juce::jlimit (kMinGain, kMaxGain, gain);
    }

    ReplyEffect interpretReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5,
                                int currentModelCode)
    {
        ReplyEffect effect;

        // word4 is signed, so its text can carry a minus sign; the other two cannot.
        const auto texts = [&] { return WordTexts { juce::String (word3), juce::String (word4), juce::String (word5) }; };

        switch (command)
        {
            case kCmdModelInfo:
                if (value == kQueryInfo)
                {
                    effect.productInfo = texts();
                    effect.modelCode = modelCodeFromWord5 (word5, currentModelCode);
                }
                break;

            case kCmdFirmwareVersion:
                if (value == kQueryInfo)
                    effect.firmwareVersion = texts();
                break;

            case kCmdNoiseCancel:
                // A state reply carries the switch in word3; a status report names the gain command
                // in word3 and the switch in its value.
                if (value == kQueryState)
                {
                    // With word3 = 1 and word4 = 120 this gives gain 100 and the switch on; a
                    // reply matching neither form leaves both fields empty.
                    effect.gain = clampGain (word4);
                    effect.noiseCancelOn = word3 != 0;
                }
                else if (word3 == kCmdGain)
                {
                    effect.gain = clampGain (word4);
                    effect.noiseCancelOn = value != 0;
                }
                break;

            default:
                break;
        }

        return effect;
    }

    std::optional<int> steppedGain (int gain, int delta) noexcept
    {
        if ((delta < 0 && gain <= kMinGain) || (delta > 0 && gain >= kMaxGain))
            return {};

        // The clamp matters for larger steps: 98 with delta 5 gives 100, not 103.
        return clampGain (gain + delta);
    }

    GainFieldEdit applyGainFieldRules (const juce::String& typed)
    {
        GainFieldEdit edit { typed, 0 };

        if (edit.text.getIntValue() > kMaxGain)
            edit.text = juce::String (kMaxGain);

        // Read after the cap but before the text is emptied: "250" gives "100" and 100, while "05"
        // gives an empty text and 5.
        edit.sliderValue = edit.text.getIntValue();

        if (edit.text.startsWith ("0"))
            edit.text = {};

        return edit;
    }
}
