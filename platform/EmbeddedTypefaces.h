#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The typefaces built from the embedded font data, each made once on first use (thread-safe). */
namespace EmbeddedTypefaces
{
    /** Open Sans, for English texts. */
    juce::Typeface::Ptr getLatin();

    /** The Chinese face; it covers Latin letters and digits as well. */
    juce::Typeface::Ptr getCjk();

    /** The font for English texts, on the Latin face, made once on first use (thread-safe). Copy it and
        set the height you need.
    */
    const juce::Font& getLatinFont();

    /** The font for Chinese texts, on the Chinese face, made once on first use (thread-safe). */
    const juce::Font& getCjkFont();

    /** Makes the embedded Chinese face the typeface that the look-and-feel hands out for its default
        sans-serif font, plain and bold, without changing the default sans-serif name it keeps. Linux has
        no per-glyph fallback and draws nothing for a face that is not installed, so this keeps every
        text that uses the default font visible in both languages.
    */
    void useAsDefaultTypeface (juce::LookAndFeel& lookAndFeel);
}
