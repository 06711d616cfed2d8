#pragma once

#include "../Layout/vantor_GuiItem.h"
#include "../Widgets/vantor_AutoOrientationSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantor
{

/** The "Slider" element: a slider whose style, value box, range, suffix, filmstrip and value-change
    trigger come from the layout, whose value can follow a GUI-state property, and which hands its
    fore and thumb images to an image-based slider look-and-feel when it draws with one.
*/
class SliderItem : public GuiItem
{
public:
    /** The item for a "Slider" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** Sets up the slider and the colour names it answers to; reads no property. */
    SliderItem (LayoutContext& builder, const juce::ValueTree& node);

    /** Applies the node's slider properties (see the class comment); repeating it gives the same slider. */
    void update() override;

    /** The slider properties offered to the layout editor. */
    std::vector<SettableProperty> getSettableProperties() const override;

    /** The node's own "parameter" text, empty when absent. */
    juce::String getControlledParameterID (juce::Point<int> position) override;

    juce::Component* getWrappedComponent() override     { return &slider; }

private:
    void handImagesToLookAndFeel();

    // Declared in this order so that the attachment goes before the slider it drives.
    AutoOrientationSlider slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderItem)
};

} // namespace vantor
