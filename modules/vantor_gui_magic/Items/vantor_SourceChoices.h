#pragma once

#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

/** The editor's choice menus of the named objects of one kind. */
namespace SourceChoices
{
    /** Fills the combo box's root menu with the names (ids from 1 over the names kept) of the state's
        objects of type T, in map order; an empty name adds nothing but uses its id.
    */
    template <typename T>
    std::function<void (juce::ComboBox&)> menuOf (MagicGUIState& state)
    {
        return [&state] (juce::ComboBox& comboBox)
        {
            auto* menu = comboBox.getRootMenu();
            int itemId = 0;

            for (const auto& name : state.getObjectIDsByType<T>())
            {
                ++itemId;

                if (name.isNotEmpty())
                    menu->addItem (itemId, name);
            }
        };
    }
}

} // namespace vantor
