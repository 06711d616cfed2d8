#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

/** The radio-capable buttons of one layout, without duplicates: turning one on turns off the others
    of its radio group. Buttons leave the list when their items are destroyed, so it never holds a
    button that is gone.
*/
class RadioButtonManager
{
public:
    /** Lists the button unless it is listed already. */
    void addButton (juce::Button* button);

    /** Takes the button off the list. */
    void removeButton (juce::Button* button);

    /** When the button's radio group id is not 0, turns every other listed button of that group off
        without notification.
    */
    void buttonActivated (juce::Button* button);

    int getNumButtons() const noexcept      { return buttons.size(); }

private:
    juce::Array<juce::Button*> buttons;
};

} // namespace vantor
