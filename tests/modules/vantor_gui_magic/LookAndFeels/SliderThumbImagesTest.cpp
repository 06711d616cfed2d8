// The thumb radius that both image slider look-and-feels report.

#include <vantor_gui_magic/LookAndFeels/vantor_SliderThumbImages.h>

#include <gtest/gtest.h>

// The table runs the free function without an image, so sizes can be as large as an int allows.
// Horizontal styles halve the width and the others here halve the height, rounding down: 46 gives
// 23 and 29 gives 14. LinearBar counts as horizontal, so its width of 1 gives 0, not the 4 that
// its height of 9 would give.
TEST (SliderThumbImages, RadiusIsTheExactIntegerHalfAlongTheSlider)
{
    const struct { juce::Slider::SliderStyle style; int width, height, radius; } cases[] = {
        { juce::Slider::LinearHorizontal, 46, 29, 23 },
        { juce::Slider::LinearVertical,   46, 29, 14 },
        { juce::Slider::Rotary,           46, 29, 14 },
        { juce::Slider::LinearBar,        1,  9,  0 },
        { juce::Slider::LinearHorizontal, 0,  0,  0 },
        // Above 2^24 a float half is off by one (33554435 reads as 33554436): the half stays exact.
        { juce::Slider::LinearHorizontal, 33554435, 1, 16777217 },
        { juce::Slider::LinearVertical,   1, 33554435, 16777217 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vantor::thumbRadiusAlongSlider (c.style, c.width, c.height), c.radius)
            << "style " << c.style << ", thumb " << c.width << "x" << c.height;
}

TEST (SliderThumbImages, OnlyTheNormalImageSetsTheRadius)
{
    // The sides differ so that halving the wrong one shows up.
    const juce::Image thumb (juce::Image::ARGB, 46, 29, true);
    vantor::SliderThumbImages thumbs;
    EXPECT_EQ (thumbs.getRadius (juce::Slider::LinearHorizontal), 0);

    thumbs.set ({}, thumb, thumb, thumb);
    EXPECT_EQ (thumbs.getRadius (juce::Slider::LinearHorizontal), 0);

    // This call replaces all four images.
    thumbs.set (thumb, {}, {}, {});
    EXPECT_EQ (thumbs.getRadius (juce::Slider::LinearHorizontal), 23);
    EXPECT_EQ (thumbs.getRadius (juce::Slider::LinearVertical), 14);
}
