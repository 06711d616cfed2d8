#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace vantor
{

class Stylesheet;

/** A linear or radial background gradient with colour stops, read from and written to texts such as
    "linear-gradient(0,0% ff000000,100% ffffffff)". Drawable only with a type and at least two stops.
*/
class GradientBackground
{
public:
    enum Type { none = 0, linear = 1, radial = 2 };

    GradientBackground();

    /** No type, no angle, no stops. */
    void clear();

    /** Reads a gradient text; colours go through the stylesheet (palette references and names). */
    void setup (const juce::String& text, const Stylesheet& stylesheet);

    /** The gradient as text; colours are written as 8 hexadecimal digits, so setup reads it back unchanged. */
    juce::String toString() const;

    /** True when the gradient can be drawn: a type and at least two stops. */
    bool isDrawable() const noexcept          { return type != none && stops.size() >= 2; }

    /** Sets the graphics fill to the gradient for the rectangle; draws nothing. */
    void drawGradient (juce::Graphics& g, juce::Rectangle<float> bounds);

    /** Fills the path with the gradient for the rectangle, when drawable. */
    void drawGradientInPath (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::Path& path);

    int getType() const noexcept                                  { return type; }
    float getAngle() const noexcept                               { return angle; }
    const std::map<float, juce::Colour>& getStops() const noexcept { return stops; }

    /** Sets the kind (none, linear or radial; any other number reads as none). */
    void setType (int newType);

    /** Sets the direction of a linear gradient, in radians. */
    void setAngle (float newAngle);

    /** Replaces the colour stops (positions 0 .. 1, ascending). */
    void setStops (std::map<float, juce::Colour> newStops);

private:
    int type = none;
    float angle = 0.0f;
    std::map<float, juce::Colour> stops;
    juce::ColourGradient gradient;
};

} // namespace vantor
