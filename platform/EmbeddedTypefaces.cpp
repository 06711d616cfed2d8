#include "EmbeddedTypefaces.h"

#include "BinaryData.h"

namespace EmbeddedTypefaces
{
    juce::Typeface::Ptr getLatin()
    {
        static const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::OpenSansRegular_ttf,
                                                                             (size_t) BinaryData::OpenSansRegular_ttfSize);
        return typeface;
    }

    juce::Typeface::Ptr getCjk()
    {
        static const auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::AlibabaPuHuiTiRegular_ttf,
                                                                             (size_t) BinaryData::AlibabaPuHuiTiRegular_ttfSize);
        return typeface;
    }

    void useAsDefaultTypeface (juce::LookAndFeel& lookAndFeel)
    {
        lookAndFeel.setDefaultSansSerifTypeface (getCjk());
    }
}
