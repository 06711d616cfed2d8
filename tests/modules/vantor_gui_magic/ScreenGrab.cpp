/*
 * Screen pixels are read straight from the X server, so tests can check what is really displayed.
 * grab() takes one picture over a connection of its own, and grabSettled() repeats it until
 * samePixels() has found no change for long enough. Whatever can't be read stays black in the
 * result.
 */
#include "ScreenGrab.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ScreenGrab
{

juce::Image grab (juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return image;

    // An area reaching off the screen makes XGetImage fail with an error, which the default
    // handler would turn into an exit: read only the part on the screen.
    const auto* screen = DefaultScreenOfDisplay (display);
    const auto onScreen = area.getIntersection ({ 0, 0, WidthOfScreen (screen), HeightOfScreen (screen) });

    if (! onScreen.isEmpty())
    {
        if (auto* grabbed = XGetImage (display, DefaultRootWindow (display), onScreen.getX(), onScreen.getY(),
                                       (unsigned int) onScreen.getWidth(), (unsigned int) onScreen.getHeight(), AllPlanes, ZPixmap))
        {
            // Keeps the picture aligned with the requested area: one starting at x -10 has its
            // first screen column at image x 10.
            const auto offset = onScreen.getPosition() - area.getPosition();

            for (int y = 0; y < onScreen.getHeight(); ++y)
                for (int x = 0; x < onScreen.getWidth(); ++x)
                    image.setPixelAt (offset.x + x, offset.y + y, juce::Colour ((juce::uint32) XGetPixel (grabbed, x, y) | 0xff000000u));

            XDestroyImage (grabbed);
        }
    }

    XCloseDisplay (display);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    // Rows are compared one by one over the bytes of their pixels only, as padding after a row may
    // differ. Both images need the same pixel format.
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (first.getLinePointer (y), second.getLinePointer (y), (size_t) (a.getWidth() * first.pixelStride)) != 0)
            return false;

    return true;
}

juce::Image grabSettled (juce::Rectangle<int> area, int quietMs, int boundMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    auto last = grab (area);
    auto since = start;

    for (;;)
    {
        juce::Thread::sleep (100);
        auto next = grab (area);
        // Unsigned differences stay right when the millisecond counter wraps to 0.
        const auto now = juce::Time::getMillisecondCounter();

        // Each change restarts the quiet period: with quietMs 300 and a last change seen at 200
        // ms, the picture is returned at about 500 ms.
        if (! samePixels (next, last))
        {
            last = next;
            since = now;
        }
        else if (now - since >= (juce::uint32) quietMs)
        {
            return last;
        }

        // Checked after the quiet test, so a picture that settles just at the bound still passes.
        if (now - start >= (juce::uint32) boundMs)
        {
            ADD_FAILURE() << "the screen kept changing for " << boundMs << " ms";
            return last;
        }
    }
}

} // namespace ScreenGrab
