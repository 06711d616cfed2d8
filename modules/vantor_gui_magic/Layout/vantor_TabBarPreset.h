#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** A look-and-feel that presets a container's tab bar (its captions and colours) when the container
    builds one in "tabbed" mode.
*/
class TabBarPreset
{
public:
    virtual ~TabBarPreset() = default;

    /** Sets up a freshly built tab bar; the flag chooses the second of its two sets of preset captions. */
    virtual void initTabs (juce::TabbedButtonBar& bar, juce::Colour colour, bool useSecondCaptionSet) = 0;
};

} // namespace vantor
