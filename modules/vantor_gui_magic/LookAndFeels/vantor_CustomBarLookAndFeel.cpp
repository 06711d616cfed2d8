/*
 * Paints a tab bar from a table of records that initTabs builds, so initTabs has to run before
 * painting for icons and captions to appear. A button's index is the key that links it to its
 * record, and its mouse and selection state picks the background, icon and caption colour out of
 * parallel arrays. The bar handed to initTabs is remembered only to tell which tab is current.
 */
#include "vantor_CustomBarLookAndFeel.h"

#include "../Core/vantor_Resources.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{

// The values index the colour and image arrays of a record and the background arrays in
// drawTabButton, so their order must match in all of them.
enum TabState { normalState = 0, overState = 1, downState = 2 };

/** The rectangle from (left, top) to (right, bottom) of a box value text. */
juce::Rectangle<int> boxArea (const juce::String& text)
{
    // The four numbers are edge positions, not margins: left 24 and right 68 give a width of 44.
    // Edges in reverse order give a size of 0 instead of a negative one.
    const auto edges = parseBorderSize<int> (text);
    return { edges.left, edges.top, juce::jmax (0, edges.right - edges.left), juce::jmax (0, edges.bottom - edges.top) };
}

/** The colour of a text's hexadecimal digits read in order; other characters are skipped. */
juce::Colour colourFromHexDigits (const juce::String& text)
{
    // No alpha is added, so a text needs all eight digits: "FFFFFF" would read as 0x00FFFFFF,
    // which is fully transparent.
    return juce::Colour ((juce::uint32) text.getHexValue32());
}

CustomBarLookAndFeel::TabInfo presetTab (int index, const juce::String& caption, const juce::String& imagePrefix,
                                         const juce::String& textArea)
{
    CustomBarLookAndFeel::TabInfo tab;
    tab.index = index;
    tab.caption = caption;
    tab.fontName = "SimHei";
    tab.fontSize = 15;
    tab.colours[normalState] = "FF9E9E9E";
    tab.colours[overState] = "FFFFFFFF";
    tab.colours[downState] = "FFFFAB21";
    // The prefix "control" gives "controlNormalImage_png" for the normal state.
    tab.images[normalState] = imagePrefix + "NormalImage_png";
    tab.images[overState] = imagePrefix + "OverImage_png";
    tab.images[downState] = imagePrefix + "DownImage_png";
    tab.iconArea = "29,68,66,24";
    tab.textArea = textArea;
    return tab;
}

} // namespace

//==============================================================================
void CustomBarLookAndFeel::initTabs (juce::TabbedButtonBar& bar, juce::Colour colour, bool useSecondCaptionSet)
{
    tabBar = &bar;
    barColour = colour.getARGB();
    // Clearing first keeps a second call from appending duplicates of the three records.
    tabs.clear();

    tabs.add (presetTab (0, useSecondCaptionSet ? juce::String::fromUTF8 (u8"控制台") : "Console",
                         "control", "71,100,100,0"));
    tabs.add (presetTab (1, useSecondCaptionSet ? juce::String::fromUTF8 (u8"均衡器") : "EQ",
                         "balance", "71,100,100,0"));
    tabs.add (presetTab (2, useSecondCaptionSet ? juce::String::fromUTF8 (u8"灯效") : "Lighting",
                         "light", "71,90,100,0"));
}

int CustomBarLookAndFeel::getTabButtonBestWidth (juce::TabBarButton&, int)
{
    return 100;
}

void CustomBarLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getActiveArea();
    // The safe pointer turns null once the bar is deleted; from then on no tab counts as current.
    const auto isCurrent = tabBar != nullptr && button.getIndex() == tabBar->getCurrentTabIndex();
    // The current tab keeps the down look even under the mouse, because that test comes before the
    // hover test.
    const auto state = (isMouseDown || isCurrent) ? downState : (isMouseOver ? overState : normalState);

    static const char* const backgroundNames[] = { "tabNormalBackground_png", "tabOverBackground_png", "tabDownBackground_png" };
    juce::Image* const backgrounds[] = { &normalBackground, &overBackground, &downBackground };

    auto& background = *backgrounds[state];
    background = Resources::getImage (backgroundNames[state]);

    if (background.isValid())
        g.drawImage (background, 0, 0, area.getWidth(), area.getHeight(), 0, 0, background.getWidth(), background.getHeight());

    const TabInfo* record = nullptr;

    // The search runs backwards, so the record added last would win if two shared an index.
    for (int i = tabs.size(); --i >= 0;)
    {
        if (tabs.getReference (i).index == button.getIndex())
        {
            record = &tabs.getReference (i);
            break;
        }
    }

    // A tab without a record, such as a fourth one, shows just its background.
    if (record == nullptr)
        return;

    const auto icon = Resources::getImage (record->images[state]);

    if (icon.isValid())
    {
        const auto iconArea = boxArea (record->iconArea);
        g.drawImage (icon, iconArea.getX(), iconArea.getY(), iconArea.getWidth(), iconArea.getHeight(),
                     0, 0, icon.getWidth(), icon.getHeight());
    }

    // The limits keep the height usable for a font even if a record holds 0; the preset 15 passes
    // unchanged.
    juce::Font font (juce::jlimit (0.1f, 10000.0f, (float) record->fontSize));

    if (record->fontName.isNotEmpty())
        font.setTypefaceName (record->fontName);

    font.setTypefaceStyle ("Regular");

    g.setColour (colourFromHexDigits (record->colours[state]));
    g.setFont (font);
    g.drawText (record->caption, boxArea (record->textArea), juce::Justification::centred, true);
}

void CustomBarLookAndFeel::drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool, bool)
{
}

void CustomBarLookAndFeel::drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g)
{
    g.setColour (juce::Colour (barColour));
    g.fillRect (bar.getLocalBounds());

    const auto numRecords = tabs.size();

    // The dark strip starts at the bar's top and ends one pixel below the button of the last
    // record. With three records and a third button at y 200 that is 100 high, it is 301 high. A
    // bar with fewer tabs than records gets no strip.
    if (numRecords > 0 && bar.getNumTabs() >= numRecords)
    {
        if (auto* lastButton = bar.getTabButton (numRecords - 1))
        {
            g.setColour (juce::Colour (0xff070505));
            g.fillRect (0, 0, lastButton->getWidth(), lastButton->getY() + lastButton->getHeight() + 1);
        }
    }
}

void CustomBarLookAndFeel::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int)
{
}

} // namespace vantor
