#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vantor
{

/** A slider that, while automatic orientation is on, picks its style from its size on every resize
    (wide: linear horizontal, tall: linear vertical, otherwise rotary) and that can draw itself from
    a filmstrip image holding one frame per look, stacked or side by side. Its value box keeps a
    font given to it even when the slider rebuilds the box (style, colour or look-and-feel changes).
*/
class AutoOrientationSlider : public juce::Slider
{
public:
    /** Automatic orientation on, no filmstrip, no frames, stacked frames. */
    AutoOrientationSlider() = default;

    /** Turns choosing the style from the size on or off; takes effect at the next resize. */
    void setAutoOrientation (bool shouldBeAutomatic) noexcept   { autoOrientation = shouldBeAutomatic; }
    bool isAutoOrientation() const noexcept                     { return autoOrientation; }

    /** The image holding all frames; a null image paints the slider the plain way. */
    void setFilmStrip (const juce::Image& image);
    const juce::Image& getFilmStrip() const noexcept            { return filmStrip; }

    /** The number of frames in the filmstrip and whether they lie side by side (else stacked);
        0 or fewer frames paint the slider the plain way.
    */
    void setFilmStripFrames (int numberOfFrames, bool framesSideBySide);
    int getNumFilmStripFrames() const noexcept                  { return numImages; }
    bool isHorizontalFilmStrip() const noexcept                 { return horizontalFilmStrip; }

    /** Sets the value box's font now and for every value box the slider builds later. */
    void setTextBoxFont (const juce::Font& font);

    /** The filmstrip frame for the current value when a filmstrip with frames is set, else the plain slider. */
    void paint (juce::Graphics& g) override;

    /** Chooses the style from the size when automatic, then lays the slider out. */
    void resized() override;

    /** Rebuilds the value box as the slider does, then gives it the font set by setTextBoxFont. */
    void lookAndFeelChanged() override;

private:
    void applyTextBoxFont();

    bool autoOrientation = true;
    juce::Image filmStrip;
    int numImages = 0;
    bool horizontalFilmStrip = false;
    std::optional<juce::Font> textBoxFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoOrientationSlider)
};

} // namespace vantor
