#pragma once

#include "vantor_JuceLookAndFeel_V4.h"

#include <map>
#include <vector>

namespace vantor
{

/** The engine's "Skeuomorphic" look-and-feel: JUCE's version-4 look with rotary sliders drawn as
    rendered knobs. The shaded knob base and cap are rendered once per diameter and cached, for
    diameters up to maxCachedDiameter (1024 pixels, about 8 MB of images); larger knobs are drawn
    directly each time, with the same look, so that their cost follows the painted area only.
*/
class Skeuomorphic : public JuceLookAndFeel_V4
{
public:
    /** The two rendered images of a knob of one diameter d. */
    struct KnobImages
    {
        juce::Image base;   ///< d wide, d + 3 high: body with its highlight below
        juce::Image cap;    ///< d by d: the raised cap with its shadow
    };

    /** The largest knob diameter, in pixels, whose images are cached. */
    static constexpr int maxCachedDiameter = 1024;

    Skeuomorphic() = default;

    /** Draws the knob centred in the area (nothing below 16 pixels): base, marker dot from 60 pixels,
        value track in the slider's fill colour, outline, and the cap from 20 pixels.
    */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The knob images for the diameter, rendered now unless cached; the cache is emptied when it
        already holds more than its limit of entries. Above maxCachedDiameter: two null images,
        nothing rendered or cached.
    */
    const KnobImages& getKnobImages (int diameter);

    /** The diameters whose knob images are cached, smallest first. */
    std::vector<int> getCachedKnobDiameters() const;

private:
    KnobImages renderKnobImages (int diameter) const;
    void paintKnobBase (juce::Graphics& g, int diameter) const;
    void paintKnobCap (juce::Graphics& g, int diameter) const;

    std::map<int, KnobImages> knobCache;
    const int cacheLimit = 6;
    const juce::Colour faintHighlight = juce::Colours::white.withAlpha ((juce::uint8) 10);
    const juce::Colour rimHighlight = juce::Colours::white.withAlpha ((juce::uint8) 42);
    const juce::Colour innerShade = juce::Colours::black.withAlpha ((juce::uint8) 42);
    const juce::Colour outlineShade = juce::Colours::black.withAlpha ((juce::uint8) 92);
    const juce::Colour deepShade = juce::Colours::black.withAlpha ((juce::uint8) 122);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Skeuomorphic)
};

} // namespace vantor
