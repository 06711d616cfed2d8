/*
 * Drawing goes into an off-screen ARGB image, and the other functions read such an image pixel by
 * pixel. snapshot() is paint() with a component as the painter, isBlank() is countPixels() with an
 * alpha test, and boundsOfColour() relies on isNear() for its match. No state is kept between
 * calls.
 */
#include "PixelProbe.h"

#include <cstdlib>

namespace PixelProbe
{

juce::Image paint (int width, int height, const std::function<void (juce::Graphics&)>& painter)
{
    // The image starts cleared, so pixels the painter leaves alone keep an alpha of 0. The inner
    // scope ends the Graphics before the image is handed out.
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        painter (g);
    }
    return image;
}

juce::Image snapshot (juce::Component& component)
{
    // The false keeps the component's own alpha in the result.
    return paint (juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                  [&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Colour colour, int tolerance)
{
    juce::Rectangle<int> bounds;
    bool found = false;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (! isNear (image.getPixelAt (x, y), colour, tolerance))
                continue;

            const juce::Rectangle<int> pixel (x, y, 1, 1);
            // Matches need not touch: pixels at (2, 3) and (5, 4) give x 2, y 3, width 4, height
            // 2.
            bounds = found ? bounds.getUnion (pixel) : pixel;
            found = true;
        }
    }

    return bounds;
}

int countPixels (const juce::Image& image, juce::Rectangle<int> area, const std::function<bool (juce::Colour)>& predicate)
{
    // Outside the image getPixelAt() returns transparent black, which a predicate could match, so
    // the area is clipped first.
    area = area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (predicate (image.getPixelAt (x, y)))
                ++count;

    return count;
}

bool isBlank (const juce::Image& image)
{
    return countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }) == 0;
}

juce::Colour brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    juce::Colour brightest;
    // Starting below 0 lets even a fully transparent pixel be taken. Ties keep the earlier pixel,
    // and an empty area returns the default transparent colour. Opaque grey 100 scores 300 * 255 =
    // 76500 and beats white at alpha 64 with 765 * 64 = 48960.
    int best = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto sum = (c.getRed() + c.getGreen() + c.getBlue()) * c.getAlpha();

            if (sum > best)
            {
                best = sum;
                brightest = c;
            }
        }
    }

    return brightest;
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    return std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance
        && std::abs (actual.getRed() - expected.getRed()) <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

std::string describe (juce::Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}

} // namespace PixelProbe
