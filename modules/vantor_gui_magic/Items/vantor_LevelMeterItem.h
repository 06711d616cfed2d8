#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Visualisers/vantor_MagicLevelMeter.h"

namespace vantor
{

/** The "Meter" element: a MagicLevelMeter showing the level source that the node's "source" names
    in the GUI state's object map.
*/
class LevelMeterItem : public GuiItem
{
public:
    /** The item for a "Meter" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** The item with its meter and its colour list; reads no property. */
    LevelMeterItem (LayoutContext& builder, const juce::ValueTree& node);

    /** A "source" (the node's own attribute) that is not empty makes the meter show that object when
        it is a level source, else nothing; an empty one keeps the source.
    */
    void update() override;

    /** "source", a choice of the state's level sources. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &meter; }

    MagicLevelMeter& getLevelMeter() noexcept           { return meter; }

private:
    MagicLevelMeter meter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeterItem)
};

} // namespace vantor
