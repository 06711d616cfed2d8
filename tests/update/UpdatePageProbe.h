#pragma once

#include "updateComponent.h"

/** Reading the update page as the user sees it, for the page's tests with and without the program. */
namespace UpdatePageProbe
{
    /** The ids of the upgrade buttons that are visible, in stacking order. */
    inline juce::StringArray visibleButtons (updateComponent& page)
    {
        juce::StringArray visible;

        for (const auto* id : { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no", "updatebtn_no", "updatebtn_ing" })
            if (auto* button = page.findControl<juce::Button> (id); button != nullptr && button->isVisible())
                visible.add (id);

        return visible;
    }

    /** The text of the layout's label with that id, or "<missing>". */
    inline juce::String textOf (updateComponent& page, const char* id)
    {
        auto* label = page.findControl<juce::Label> (id);
        return label != nullptr ? label->getText() : juce::String ("<missing>");
    }

    inline juce::String zh (const char* text)  { return juce::String::fromUTF8 (text); }
}
