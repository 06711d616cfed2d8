/*
 * Extends the JUCE slider with a style that follows its shape, a picture taken from a strip of
 * frames and a font for its value box. Without a valid strip and a positive frame count, painting
 * falls back to the ordinary slider.
 */
#include "vantor_AutoOrientationSlider.h"

namespace vantor
{

void AutoOrientationSlider::setFilmStrip (const juce::Image& image)
{
    filmStrip = image;
    repaint();
}

void AutoOrientationSlider::setFilmStripFrames (int numberOfFrames, bool framesSideBySide)
{
    numImages = numberOfFrames;
    horizontalFilmStrip = framesSideBySide;
    repaint();
}

void AutoOrientationSlider::setTextBoxFont (const juce::Font& font)
{
    textBoxFont = font;
    applyTextBoxFont();
}

void AutoOrientationSlider::paint (juce::Graphics& g)
{
    if (! filmStrip.isValid() || numImages <= 0)
    {
        juce::Slider::paint (g);
        return;
    }

    // The factor numImages - 1 makes the end of the range pick the last frame: with 101 frames, a
    // quarter of the slider's length gives frame 25.
    const auto index = juce::roundToInt (valueToProportionOfLength (getValue()) * (numImages - 1));
    const auto target = getLookAndFeel().getSliderLayout (*this).sliderBounds;

    if (horizontalFilmStrip)
    {
        const auto frameWidth = filmStrip.getWidth() / numImages;
        g.drawImage (filmStrip, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                     index * frameWidth, 0, frameWidth, filmStrip.getHeight());
    }
    else
    {
        const auto frameHeight = filmStrip.getHeight() / numImages;
        g.drawImage (filmStrip, target.getX(), target.getY(), target.getWidth(), target.getHeight(),
                     0, index * frameHeight, filmStrip.getWidth(), frameHeight);
    }
}

void AutoOrientationSlider::resized()
{
    if (autoOrientation)
    {
        const auto width = getWidth();
        const auto height = getHeight();

        // A size of 200 by 80 becomes horizontal; 160 by 80 is exactly twice as wide as high and
        // becomes rotary.
        if (width > 2 * height)
            setSliderStyle (LinearHorizontal);
        else if (height > 2 * width)
            setSliderStyle (LinearVertical);
        else
            setSliderStyle (RotaryHorizontalVerticalDrag);
    }

    juce::Slider::resized();
}

void AutoOrientationSlider::lookAndFeelChanged()
{
    // The base class recreates the value box here, so the font is applied afterwards or it would
    // be lost.
    juce::Slider::lookAndFeelChanged();
    applyTextBoxFont();
}

void AutoOrientationSlider::applyTextBoxFont()
{
    if (! textBoxFont.has_value() || getTextBoxPosition() == NoTextBox)
        return;

    // Takes the first child as the value box; if that is not a label, the cast gives null and the
    // font is left alone.
    if (auto* valueBox = dynamic_cast<juce::Label*> (getChildComponent (0)))
        valueBox->setFont (*textBoxFont);
}

} // namespace vantor
