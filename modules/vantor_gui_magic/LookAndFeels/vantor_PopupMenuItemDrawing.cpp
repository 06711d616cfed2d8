/*
 * Draws one popup-menu item in a flat or a classic style, with colours taken from the menu's
 * target component when there is one. Both styles fill the background, finish early for a
 * separator, and otherwise set a text colour that the tick, the submenu arrow and the texts all
 * reuse from the graphics context. The row is consumed as it goes: the icon column comes off the
 * left, the arrow off the right, and the texts share what remains. Reordering these steps changes
 * both colours and positions.
 */
#include "vantor_PopupMenuItemDrawing.h"

namespace vantor::PopupMenuItemDrawing
{

namespace
{

/** Fills the whole item with the menu background, or the highlighted background. */
void fillItemBackground (const juce::LookAndFeel& lookAndFeel, juce::Graphics& g, bool isHighlighted, const juce::Component* target)
{
    g.fillAll (findColourOfTarget (lookAndFeel, isHighlighted ? juce::PopupMenu::highlightedBackgroundColourId
                                                              : juce::PopupMenu::backgroundColourId, target));
}

/** The popup-menu font, made no taller than the given height. */
juce::Font fontNoTallerThan (juce::LookAndFeel& lookAndFeel, float maxHeight)
{
    auto font = lookAndFeel.getPopupMenuFont();

    // Only shrinks: a font of 17 under a limit of 20 stays 17. The lower bound keeps the height
    // positive when a row is too small to leave any room.
    if (font.getHeight() > maxHeight)
        font.setHeight (juce::jlimit (0.1f, 10000.0f, maxHeight));

    return font;
}

/** Draws the item's image within the icon area, or its tick scaled into tickArea; true when an image was drawn. */
bool drawIconOrTick (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, const juce::PopupMenu::Item& item,
                     juce::Rectangle<float> iconArea, juce::Rectangle<float> tickArea)
{
    if (item.image != nullptr)
    {
        // Large images are scaled down to fit, small ones keep their size, and an image takes the
        // place of a tick.
        item.image->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        return true;
    }

    if (item.isTicked)
    {
        const auto tick = lookAndFeel.getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }

    // A tick also gives false, because the flat style adds its extra gap only after an image.
    return false;
}

/** Draws the item text left in the area and its shortcut key text right, the shortcut smaller. */
void drawTexts (juce::Graphics& g, const juce::PopupMenu::Item& item, juce::Rectangle<int> r, const juce::Font& font)
{
    r.removeFromRight (3);
    g.drawFittedText (item.text, r, juce::Justification::centredLeft, 1);

    if (item.shortcutKeyDescription.isNotEmpty())
    {
        // Works on a copy at three quarters of the height, so an item font of 20 gives a shortcut
        // of 15. Both texts use the same rectangle, one from each side.
        auto shortcutFont = font;
        shortcutFont.setHeight (juce::jlimit (0.1f, 10000.0f, shortcutFont.getHeight() * 0.75f));
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (item.shortcutKeyDescription, r, juce::Justification::centredRight, true);
    }
}

} // namespace

//==============================================================================
juce::Colour findColourOfTarget (const juce::LookAndFeel& lookAndFeel, int colourId, const juce::Component* target)
{
    // With a target, the given look-and-feel is not asked directly; false stops the search from
    // taking colours set on the target's parents.
    return target != nullptr ? target->findColour (colourId, false) : lookAndFeel.findColour (colourId);
}

void drawFlat (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isHighlighted,
               const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options)
{
    const auto* target = options.getTargetComponent();
    const auto colour = [&] (int colourId) { return findColourOfTarget (lookAndFeel, colourId, target); };

    fillItemBackground (lookAndFeel, g, isHighlighted, target);

    const auto w = area.getWidth();
    const auto h = area.getHeight();

    if (item.isSeparator)
    {
        // Places a one-pixel line in the middle: a height of 9 gives row 4. The minimums keep it
        // within the item, down to no line at all for a height of 0.
        const auto top = juce::jmin (h, juce::roundToInt ((float) h * 0.5f - 0.5f));
        g.setColour (colour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 76));
        g.fillRect (area.getX() + 5, area.getY() + top, juce::jmax (w - 10, 0), juce::jmin (h - top, 1));
        return;
    }

    auto r = area.reduced (1);

    if (isHighlighted && item.isEnabled)
    {
        g.setColour (colour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (colour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour (juce::PopupMenu::textColourId).withMultipliedAlpha (item.isEnabled ? 1.0f : 0.5f));
    }

    // The side inset is a twentieth of the width, at most 5: an item 60 wide loses 3 on each side,
    // one 200 wide loses 5.
    r.reduce (juce::jmin (5, w / 20), 0);

    // The font limit also sizes the icon column: an item 28 high leaves 26 and a limit of 20, so
    // the column is 20 wide and a tick gets the middle 12.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;
    const auto font = fontNoTallerThan (lookAndFeel, maxFontHeight);
    g.setFont (font);

    // The column is removed even when there is neither image nor tick, so the texts of such items
    // line up with ticked ones.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (drawIconOrTick (lookAndFeel, g, item, iconArea, iconArea.reduced (iconArea.getWidth() / 5, 0)))
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));

    if (item.subMenu != nullptr)
    {
        // The arrow is sized from the unshrunk menu font: an ascent of 20 makes it 12 high and 7.2
        // wide in a strip of 12. Taking that strip before the texts are drawn keeps the shortcut
        // clear of it.
        const auto arrowHeight = 0.6f * lookAndFeel.getPopupMenuFont().getAscent();
        const auto arrowX = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.startNewSubPath (arrowX, centreY - arrowHeight * 0.5f);
        arrow.lineTo (arrowX + arrowHeight * 0.6f, centreY);
        arrow.lineTo (arrowX, centreY + arrowHeight * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    drawTexts (g, item, r, font);
}

void drawClassic (juce::LookAndFeel& lookAndFeel, juce::Graphics& g, juce::Rectangle<int> area, bool isHighlighted,
                  const juce::PopupMenu::Item& item, const juce::PopupMenu::Options& options)
{
    const auto* target = options.getTargetComponent();
    const auto colour = [&] (int colourId) { return findColourOfTarget (lookAndFeel, colourId, target); };

    fillItemBackground (lookAndFeel, g, isHighlighted, target);

    if (item.isSeparator)
    {
        // Two translucent rows, dark above light, give an engraved look: a height of 10 puts them
        // at rows 4 and 5. The second row is dropped when no height is left for it.
        const auto h = juce::jmax (area.getHeight(), 0);
        const auto top = juce::jmin (h, h / 2 - 1);
        const auto x = area.getX() + 5;
        const auto width = juce::jmax (area.getWidth() - 10, 0);
        const auto darkHeight = juce::jmin (h - top, 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (x, area.getY() + top, width, darkHeight);

        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (x, area.getY() + top + darkHeight, width, juce::jmin (h - top - darkHeight, 1));
        return;
    }

    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (colour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (colour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour (juce::PopupMenu::textColourId));
    }

    // Changes the opacity of the colour just set, so it must follow the colour choice; setting a
    // colour afterwards would undo the dimming.
    if (! item.isEnabled)
        g.setOpacity (0.3f);

    const auto font = fontNoTallerThan (lookAndFeel, (float) area.getHeight() / 1.3f);
    g.setFont (font);

    // The column is five quarters of the row height, but never wider than the row. A row of 24
    // gives 30, and the border of 3 leaves 24 by 18 for the icon or tick.
    const auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), (r.getHeight() * 5) / 4)).reduced (3).toFloat();
    drawIconOrTick (lookAndFeel, g, item, iconArea, iconArea);

    // An item with its own id and an empty submenu gets no arrow; with id 0 the arrow appears even
    // when the submenu is empty.
    if (item.subMenu != nullptr && (item.itemID == 0 || item.subMenu->getNumItems() > 0))
    {
        const auto arrowHeight = 0.6f * lookAndFeel.getPopupMenuFont().getAscent();
        const auto arrowX = (float) r.removeFromRight ((int) arrowHeight).getX();
        const auto centreY = (float) (r.getY() + r.getHeight() / 2);

        juce::Path arrow;
        arrow.addTriangle (arrowX, centreY - arrowHeight * 0.5f,
                           arrowX, centreY + arrowHeight * 0.5f,
                           arrowX + arrowHeight * 0.6f, centreY);
        g.fillPath (arrow);
    }

    // Comes last, after the icon column and any arrow strip are gone from the rectangle, and it
    // may leave the smaller shortcut font set.
    drawTexts (g, item, r, font);
}

} // namespace vantor::PopupMenuItemDrawing
