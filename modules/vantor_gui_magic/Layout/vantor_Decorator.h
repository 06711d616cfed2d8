#pragma once

#include "../General/vantor_TextHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace vantor
{

class MagicGUIBuilder;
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

/** The decoration that the engine draws around and behind an item's widget: margin, padding, border,
    corner radius, background colour, gradient or (nine-slice) image, and caption. It reads them from
    the item's style values and computes the client area in which the widget is placed.
*/
class Decorator
{
public:
    /** The area left for the widget and the area of the caption. */
    struct ClientBounds
    {
        juce::Rectangle<int> client;
        juce::Rectangle<int> caption;
    };

    Decorator();

    /** Reads the style values of the node (colours excepted). Margin, padding, border, radius and
        caption size are kept within +/-2^28 pixels, as the client area is; a negative radius reads as 0.
    */
    void configure (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** Reads "background-color", "border-color" and "caption-color", each only when present. */
    void updateColours (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** The client and caption areas within the given bounds. */
    ClientBounds getClientBounds (juce::Rectangle<int> bounds) const;

    /** Paints background, image, border and caption into the bounds. */
    void drawDecorator (juce::Graphics& g, juce::Rectangle<int> bounds);

    juce::Colour getBackgroundColour() const noexcept   { return backgroundColour; }
    juce::Colour getTabColour() const noexcept          { return tabColour; }

    /** The tab caption when not empty, else the caption when not empty, else the fallback. */
    juce::String getTabCaption (const juce::String& fallback) const;

private:
    void drawNineSliceImage (juce::Graphics& g, juce::Rectangle<float> box) const;

    juce::Colour backgroundColour { 0x00000000 };
    juce::Colour borderColour { 0xffc0c0c0 };
    BoxEdges<float> margin, padding;
    float border = 0.0f;
    float radius = 0.0f;
    juce::String caption;
    int captionPlacement = juce::Justification::centredTop;
    float captionSize = 20.0f;
    juce::Colour captionColour { 0xffc0c0c0 };
    juce::String tabCaption;
    juce::Colour tabColour { 0x00000000 };
    juce::Image backgroundImage;
    float backgroundAlpha = 1.0f;
    int backgroundPlacement = juce::RectanglePlacement::centred;
    GradientBackground backgroundGradient;
    BoxEdges<float> backgroundImageCorner;
};

} // namespace vantor
