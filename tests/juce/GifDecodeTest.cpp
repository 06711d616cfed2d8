#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// JUCE's GIF decoder as we patch it (see patches/): starting on an image's first data block it
// reads nothing before its buffer. The unpatched decoder copied the two bytes before the buffer for
// every GIF; the pixels came out right, so the fault shows under UndefinedBehaviorSanitizer, which
// this test also runs under.
TEST (JuceGifDecode, AGifDecodesToItsPixelsReadingOnlyItsOwnBuffer)
{
    // A 4 x 2 GIF87a of four palette colours: red, green, blue, white, then the same backwards.
    static constexpr unsigned char gif[] {
        0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x04, 0x00, 0x02, 0x00, 0x81, 0x00, 0x00, 0xff, 0x00, 0x00,
        0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00,
        0x02, 0x00, 0x00, 0x08, 0x0c, 0x00, 0x01, 0x04, 0x10, 0x30, 0x60, 0x80, 0x80, 0x00, 0x00, 0x02,
        0x02, 0x00, 0x3b
    };

    const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), white (0xffffffff);
    const juce::Colour expected[2][4] { { red, green, blue, white }, { white, blue, green, red } };

    juce::MemoryInputStream stream (gif, sizeof (gif), false);
    juce::GIFImageFormat format;
    ASSERT_TRUE (format.canUnderstand (stream));
    stream.setPosition (0);

    const auto image = format.decodeImage (stream);
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), 4);
    ASSERT_EQ (image.getHeight(), 2);

    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), expected[y][x].getARGB()) << "pixel " << x << ", " << y;
}
