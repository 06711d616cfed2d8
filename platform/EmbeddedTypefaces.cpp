/*
 * Turns font bytes compiled into the program into typefaces and fonts, each held in a
 * function-local static, so the first call builds it and later calls return the same object.
 */
#include "EmbeddedTypefaces.h"

#include "BinaryData.h"

namespace EmbeddedTypefaces
{
    juce::Typeface::Ptr getLatin()
    {
        // The typeface may go on reading these bytes instead of copying them, so they must outlive
        // it; BinaryData's arrays last as long as the program.
        static const auto typeface = juce::Typeface::createSystemTypefaceForPermanentData (BinaryData::OpenSansRegular_ttf,
                                                                                          (size_t) BinaryData::OpenSansRegular_ttfSize);
        return typeface;
    }

    juce::Typeface::Ptr getCjk()
    {
        static const auto typeface = juce::Typeface::createSystemTypefaceForPermanentData (BinaryData::AlibabaPuHuiTiRegular_ttf,
                                                                                          (size_t) BinaryData::AlibabaPuHuiTiRegular_ttfSize);
        return typeface;
    }

    const juce::Font& getLatinFont()
    {
        static const juce::Font font (getLatin());
        return font;
    }

    const juce::Font& getCjkFont()
    {
        static const juce::Font font (getCjk());
        return font;
    }

    void useAsDefaultTypeface (juce::LookAndFeel& lookAndFeel)
    {
        lookAndFeel.setDefaultSansSerifTypeface (getCjk());
    }
}
