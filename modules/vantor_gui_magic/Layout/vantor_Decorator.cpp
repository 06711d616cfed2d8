/*
 * Turns the style values of a layout node into decoration settings, splits an item's bounds into a
 * widget area and a caption area, and paints the decoration. Configuring and reading colours are
 * two separate passes that fill the same members; measuring and painting then work from those
 * members and from the bounds they are given. No geometry is stored: painting measures again to
 * find the caption area, so it matches the area reserved in layout only when both get the same
 * bounds. Until a style value is read, the member defaults from the header apply.
 */
#include "vantor_Decorator.h"

#include "vantor_Stylesheet.h"
#include "../Core/vantor_Identifiers.h"
#include "vantor_LayoutContext.h"
#include "../State/vantor_MagicGUIState.h"

#include <cmath>
#include <vector>

namespace vantor
{

namespace
{

// Mask that drops the vertical bits of a placement, so that only its horizontal part aligns the
// caption text.
constexpr int horizontalFlags = juce::Justification::left | juce::Justification::right
                              | juce::Justification::horizontallyCentred | juce::Justification::horizontallyJustified;

/** The number a style value holds (texts read their leading number); 0 when it is none. */
float readNumber (const juce::var& value)
{
    return finiteOrZero (static_cast<double> (value));
}

/** The nearest int of the clamped value. */
int roundCoordinate (float value) noexcept
{
    // The clamp comes first because roundToInt gives no meaningful result for a float beyond the
    // int range.
    return juce::roundToInt (clampCoordinate (value));
}

juce::Rectangle<int> roundRectangle (juce::Rectangle<float> area) noexcept
{
    // Position and size are rounded separately, so the right edge is not the rounded float edge: x
    // 10.4 with width 20.4 becomes 10 and 20, ending at 30 although the float area ends at 30.8.
    return { roundCoordinate (area.getX()), roundCoordinate (area.getY()),
             roundCoordinate (area.getWidth()), roundCoordinate (area.getHeight()) };
}

/** The area moved in by the edges, each single subtraction of a size clamped at 0. */
juce::Rectangle<float> reducedBy (juce::Rectangle<float> area, const BoxEdges<float>& edges) noexcept
{
    auto width = area.getWidth();
    auto height = area.getHeight();

    // Clamping after each step matters once an edge is negative: width 10 with left 30 and right
    // -5 goes to 0 and then to 5, where subtracting the sum would give 0. The position still moves
    // by the full left and top edges, even if the size is used up.
    width = juce::jmax (0.0f, width - edges.left);
    width = juce::jmax (0.0f, width - edges.right);
    height = juce::jmax (0.0f, height - edges.top);
    height = juce::jmax (0.0f, height - edges.bottom);

    return { area.getX() + edges.left, area.getY() + edges.top, width, height };
}

bool hasNoEdges (const BoxEdges<float>& edges) noexcept
{
    return edges.top == 0.0f && edges.left == 0.0f && edges.right == 0.0f && edges.bottom == 0.0f;
}

} // namespace

//==============================================================================
Decorator::Decorator() = default;

// A guarded value that is void leaves its member as it was, so a second call keeps the earlier
// setting. Captions, caption placement, image and gradient are assigned on each call.
void Decorator::configure (LayoutContext& builder, const juce::ValueTree& node)
{
    const auto& stylesheet = builder.getStylesheet();
    const auto style = [&builder, &node] (const juce::Identifier& name) { return builder.getStyleProperty (name, node); };

    if (const auto value = style (IDs::border); ! value.isVoid())
        border = coordinateFrom (value);

    if (const auto value = style (IDs::margin); ! value.isVoid())
        margin = parseBorderSize<float> (value.toString());

    if (const auto value = style (IDs::padding); ! value.isVoid())
        padding = parseBorderSize<float> (value.toString());

    if (const auto value = style (IDs::radius); ! value.isVoid())
        radius = juce::jmax (0.0f, coordinateFrom (value));

    // A void value converts to an empty string, which switches the caption off: no area is
    // reserved and no text is drawn.
    caption = style (IDs::caption).toString();
    tabCaption = style (IDs::tabCaption).toString();

    if (const auto value = style (IDs::tabColor); ! value.isVoid())
        tabColour = stylesheet.getColour (value.toString());

    if (const auto value = style (IDs::captionSize); ! value.isVoid())
        captionSize = coordinateFrom (value);

    const auto placement = style (IDs::captionPlacement).toString();
    captionPlacement = placement.isNotEmpty() ? findJustification (placement, 0).getFlags()
                                              : static_cast<int> (juce::Justification::centredTop);

    backgroundImage = stylesheet.getBackgroundImage (node);
    backgroundGradient.setup (style (IDs::backgroundGradient).toString(), stylesheet);

    // Stored as read; the limit to 0..1 is applied when the image is drawn.
    if (const auto value = style (IDs::backgroundAlpha); ! value.isVoid())
        backgroundAlpha = readNumber (value);

    if (const auto value = style (IDs::imagePlacement); ! value.isVoid())
    {
        const auto text = value.toString();

        // A word that matches none of the three leaves the placement unchanged, which is centred
        // at first.
        if (text == IDs::imagePlacementStretch)
            backgroundPlacement = juce::RectanglePlacement::stretchToFit;
        else if (text == IDs::imagePlacementFill)
            backgroundPlacement = juce::RectanglePlacement::fillDestination;
        else if (text == IDs::imagePlacementCentred)
            backgroundPlacement = juce::RectanglePlacement::centred;
    }

    if (const auto value = style (IDs::backgroundimageCorner); ! value.isVoid())
        backgroundImageCorner = parseBorderSize<float> (value.toString());
}

// Kept apart from configure(), so the colours can be read again without touching sizes or
// captions. The tab colour is not among them; configure() reads it.
void Decorator::updateColours (LayoutContext& builder, const juce::ValueTree& node)
{
    const auto& stylesheet = builder.getStylesheet();

    const auto readColour = [&] (const juce::Identifier& name, juce::Colour& colour)
    {
        if (const auto value = builder.getStyleProperty (name, node); ! value.isVoid())
            colour = stylesheet.getColour (value.toString());
    };

    readColour (IDs::backgroundColor, backgroundColour);
    readColour (IDs::borderColor, borderColour);
    readColour (IDs::captionColor, captionColour);
}

Decorator::ClientBounds Decorator::getClientBounds (juce::Rectangle<int> bounds) const
{
    const auto input = bounds.toFloat();
    // Margin goes first, then padding. With bounds of 200 x 100, margin 5 and padding 5 on each
    // side, the client is 180 x 80 at (10, 10); a top caption of size 20 takes (10, 10, 180, 20)
    // and leaves the widget 180 x 60 at (10, 30).
    auto client = reducedBy (reducedBy (input, margin), padding);
    juce::Rectangle<float> captionArea;

    if (caption.isNotEmpty())
    {
        // Only the exact centred value lands here. The caption then overlays the whole bounds and
        // takes nothing from the widget.
        if (captionPlacement == juce::Justification::centred)
        {
            captionArea = input;
        }
        else if ((captionPlacement & juce::Justification::top) != 0)
        {
            // Top and bottom are tested before left and right, so a corner placement such as
            // top-left reserves a full-width strip and its horizontal bit only aligns the text.
            // The limit turns a negative caption size into 0 and stops the strip at the client's
            // height.
            captionArea = client.removeFromTop (juce::jlimit (0.0f, client.getHeight(), captionSize));
        }
        else if ((captionPlacement & juce::Justification::bottom) != 0)
        {
            captionArea = client.removeFromBottom (juce::jlimit (0.0f, client.getHeight(), captionSize));
        }
        else
        {
            // The factor 0.8 must equal the one used in drawDecorator(), or the measured width no
            // longer fits the drawn text. Rounding up keeps the last fraction of a pixel.
            const juce::Font font (captionSize * 0.8f);
            const auto width = juce::jlimit (0.0f, client.getWidth(), std::ceil (font.getStringWidthFloat (caption)));

            // Flags with neither a left nor a right bit reserve nothing; the caption area stays
            // empty and no text appears.
            if ((captionPlacement & juce::Justification::left) != 0)
                captionArea = client.removeFromLeft (width);
            else if ((captionPlacement & juce::Justification::right) != 0)
                captionArea = client.removeFromRight (width);
        }
    }

    // Negative edges move the client out over the bounds; the caption is drawn inside them only.
    return { roundRectangle (client), roundRectangle (captionArea).getIntersection (bounds) };
}

void Decorator::drawDecorator (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // Restores the caller's colour, font and opacity on return. The layers are painted from back
    // to front: background, image, border, caption.
    const juce::Graphics::ScopedSaveState saved (g);

    const auto box = reducedBy (bounds.toFloat(), margin);

    // A drawable gradient replaces the background colour; the two are never combined.
    if (backgroundGradient.isDrawable())
    {
        juce::Path path;
        path.addRoundedRectangle (box, radius);
        // Has to run before fillPath(), which paints with the fill that the graphics context holds
        // at that moment.
        backgroundGradient.drawGradient (g, box);
        g.fillPath (path);
    }
    else if (! backgroundColour.isTransparent())
    {
        // A transparent fill changes no pixel, but JUCE's renderer would still blend every one.
        g.setColour (backgroundColour);

        if (radius > 0.0f)
            g.fillRoundedRectangle (box, radius);
        else
            g.fillRect (bounds);
    }

    if (backgroundImage.isValid())
    {
        // The nested state confines the image opacity to the image.
        const juce::Graphics::ScopedSaveState imageState (g);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, backgroundAlpha));

        // A single non-zero corner edge selects the nine-slice drawing, which ignores the image
        // placement.
        if (hasNoEdges (backgroundImageCorner))
            g.drawImage (backgroundImage, box, juce::RectanglePlacement (backgroundPlacement));
        else
            drawNineSliceImage (g, box);
    }

    if (border > 0.0f)
    {
        g.setColour (borderColour);

        if (radius > 0.0f)
        {
            // The stroke is centred on the outline: a border of 4 covers 2 pixels on either side
            // of the box's edge.
            g.drawRoundedRectangle (box, radius, border);
        }
        else
        {
            // JUCE rasterises every row of the outline, seen or not: cut to the visible area, whose
            // new edges lie just outside what can be seen.
            const auto thickness = roundCoordinate (border);
            // For example, with rows 100 to 200 visible and a border of 2, a tall box is cut to
            // rows 98 to 202, so the edges made by the cut fall in the two rows above and the two
            // below the visible part.
            g.drawRect (bounds.getIntersection (g.getClipBounds().expanded (thickness)), thickness);
        }
    }

    if (caption.isNotEmpty())
    {
        g.setColour (captionColour);
        g.setFont (captionSize * 0.8f);
        g.drawFittedText (caption, getClientBounds (bounds).caption,
                          juce::Justification (captionPlacement & horizontalFlags), 1, 0.0f);
    }
}

juce::String Decorator::getTabCaption (const juce::String& fallback) const
{
    if (tabCaption.isNotEmpty())
        return tabCaption;

    return caption.isNotEmpty() ? caption : fallback;
}

// Draws the image as a 3 x 3 grid: corners keep their size, the edge pieces stretch along one axis
// and the centre along both. The opacity comes from the caller's graphics state.
void Decorator::drawNineSliceImage (juce::Graphics& g, juce::Rectangle<float> box) const
{
    const auto bx = truncateToInt (box.getX());
    const auto by = truncateToInt (box.getY());
    const auto bw = truncateToInt (box.getWidth());
    const auto bh = truncateToInt (box.getHeight());
    const auto iw = backgroundImage.getWidth();
    const auto ih = backgroundImage.getHeight();

    const auto cornerTop = truncateToInt (backgroundImageCorner.top);
    const auto cornerLeft = truncateToInt (backgroundImageCorner.left);
    const auto cornerRight = truncateToInt (backgroundImageCorner.right);
    const auto cornerBottom = truncateToInt (backgroundImageCorner.bottom);

    const auto leftWidth = cornerLeft;
    const auto topHeight = cornerTop;
    const auto middleWidth = bw - cornerLeft - cornerRight;
    // Works out to cornerRight, so the three widths always add up to the box width; the heights
    // follow the same scheme.
    const auto rightWidth = bw - (middleWidth + leftWidth);
    const auto middleHeight = bh - cornerTop - cornerBottom;
    const auto bottomHeight = bh - (middleHeight + topHeight);

    const int destX[] = { bx, bx + leftWidth, bx + leftWidth + middleWidth };
    const int destW[] = { leftWidth, middleWidth, rightWidth };
    const int destY[] = { by, by + topHeight, by + topHeight + middleHeight };
    const int destH[] = { topHeight, middleHeight, bottomHeight };

    // Corner sizes count as image pixels here and as box pixels above, hence the unscaled corners.
    // With a box 100 wide, an image 50 wide and corners of 10, the columns 0-10, 10-40 and 40-50
    // of the image go to 0-10, 10-90 and 90-100 of the box.
    const int sourceX[] = { 0, leftWidth, iw - rightWidth };
    const int sourceW[] = { leftWidth, iw - rightWidth - leftWidth, rightWidth };
    const int sourceY[] = { 0, topHeight, ih - bottomHeight };
    const int sourceH[] = { topHeight, ih - bottomHeight - topHeight, bottomHeight };

    // A box 15 wide with corners of 10 has a middle width of -5: the middle column is skipped,
    // while the left piece (0-10) and the right piece (5-15) are both drawn and overlap.
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            // Corners larger than the box or the image leave pieces without area, outside the image
            // or outside the box (over the margin and the neighbours): skipped.
            if (destW[column] <= 0 || destH[row] <= 0 || sourceW[column] <= 0 || sourceH[row] <= 0
                || sourceX[column] < 0 || sourceY[row] < 0
                || sourceX[column] + sourceW[column] > iw || sourceY[row] + sourceH[row] > ih
                || destX[column] < bx || destY[row] < by
                || destX[column] + destW[column] > bx + bw || destY[row] + destH[row] > by + bh)
                continue;

            g.drawImage (backgroundImage,
                         destX[column], destY[row], destW[column], destH[row],
                         sourceX[column], sourceY[row], sourceW[column], sourceH[row]);
        }
    }
}

} // namespace vantor
