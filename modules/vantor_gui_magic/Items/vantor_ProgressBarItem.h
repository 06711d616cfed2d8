#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_CustomProgressBar.h"

namespace vantor
{

/** The "ProgressBar" element: a self-advancing progress bar with its number of steps, background and
    bar colours (plain hexadecimal ARGB texts) and its tick and completion triggers from the layout.
    Every update leaves the bar idle at 0; something else starts it (CustomProgressBar::start).
*/
class ProgressBarItem : public GuiItem
{
public:
    /** The item for a "ProgressBar" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Sets up an idle bar of 0 steps; reads no property. */
    ProgressBarItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Ends any run and applies the node's properties to the idle bar; the triggers that the node
        does not name are cleared.
    */
    void update() override;

    /** The progress bar properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    juce::Component* getWrappedComponent() override     { return &bar; }

private:
    // Declared before the bar, which watches it.
    double maxValue = 0.0;
    CustomProgressBar bar { maxValue, maxValue };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressBarItem)
};

} // namespace vantor
