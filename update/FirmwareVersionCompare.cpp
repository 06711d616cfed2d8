#include "FirmwareVersionCompare.h"

namespace FirmwareVersionCompare
{
    int toNumber (const juce::String& text)
    {
        return text.getIntValue();
    }

    bool isNewer (const juce::String& a1, const juce::String& a2, const juce::String& a3,
                  const juce::String& b1, const juce::String& b2, const juce::String& b3)
    {
        const auto a = std::make_tuple (toNumber (a1), toNumber (a2), toNumber (a3));
        const auto b = std::make_tuple (toNumber (b1), toNumber (b2), toNumber (b3));
        return a > b;
    }
}
