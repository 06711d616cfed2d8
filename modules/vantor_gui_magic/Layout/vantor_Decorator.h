#pragma once

#include "vantor_GradientBackground.h"
#include "../Core/vantor_TextHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace vantor
{

class LayoutContext;
class Stylesheet;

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

    /** Reads the style values of the node (colours excepted). Margin, padding, border, radius,
        caption size and image corners are kept within +/-maxCoordinate pixels; a negative radius
        reads as 0.
    */
    void configure (LayoutContext& builder, const juce::ValueTree& node);

    /** Reads "background-color", "border-color" and "caption-color", each only when present. */
    void updateColours (LayoutContext& builder, const juce::ValueTree& node);

    /** The client area within the given bounds (negative edges may widen it beyond them) and the
        caption area, which lies inside the bounds.
    */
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
