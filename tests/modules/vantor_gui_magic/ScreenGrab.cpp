#include "ScreenGrab.h"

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

} // namespace ScreenGrab
