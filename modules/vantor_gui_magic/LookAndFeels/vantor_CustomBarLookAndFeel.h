#pragma once

#include "../Layout/vantor_TabBarPreset.h"

namespace vantor
{

/** Draws a tabbed container's tab bar from a fixed preset of three tabs ("CustomBarLookAndFeel"):
    each tab shows a background image of its state, an icon and its caption in the colour of its
    state (normal, under the mouse, pressed or current). A container hands in its new bar through
    initTabs, which rewrites the preset; the bar last handed in decides which tab is current.
*/
class CustomBarLookAndFeel : public juce::LookAndFeel_V4,
                             public TabBarPreset
{
public:
    /** One preset tab: caption, font, colour texts and icon resource names of the three states, and
        the box value texts of the icon and caption rectangles in the tab button.
    */
    struct TabInfo
    {
        int index = 0;
        juce::String caption;
        juce::String fontName;
        int fontSize = 0;
        juce::String colours[3];   ///< hexadecimal ARGB texts: normal, over, down
        juce::String images[3];    ///< resource names: normal, over, down
        juce::String iconArea;
        juce::String textArea;
    };

    CustomBarLookAndFeel() = default;
    ~CustomBarLookAndFeel() override = default;

    /** Keeps the bar and its background colour and replaces the table with the three preset tabs;
        with useSecondCaptionSet the captions are the Chinese ones, else the English ones.
    */
    void initTabs (juce::TabbedButtonBar& bar, juce::Colour colour, bool useSecondCaptionSet) override;

    /** The preset tabs, in index order. */
    const juce::Array<TabInfo>& getTabs() const noexcept   { return tabs; }

    /** Always 100. */
    int getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth) override;

    /** Draws the state's background image, then the icon and caption of the button's preset tab. */
    void drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    /** Draws nothing: drawTabButton draws the caption. */
    void drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    /** Fills the bar with its colour, and the tab row dark when the bar has a tab for every preset record. */
    void drawTabbedButtonBarBackground (juce::TabbedButtonBar& bar, juce::Graphics& g) override;

    /** Draws nothing. */
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h) override;

private:
    juce::Image normalBackground, overBackground, downBackground;
    juce::uint32 barColour = 0;
    juce::Array<TabInfo> tabs;
    juce::Component::SafePointer<juce::TabbedButtonBar> tabBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomBarLookAndFeel)
};

} // namespace vantor
