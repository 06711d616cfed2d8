#pragma once

#include "vantor_GuiItem.h"

namespace vantor
{

/** A "View" of the layout: an item that wraps no widget but owns one child item per child node and
    places them by "contents" (absolute or percent positions), "flexbox" or "tabbed" layout, inside a
    viewport that may scroll. It can be a keyboard-focus container, call a trigger when the user
    switches tabs, repaint at a fixed rate while it holds views with new data, and show or hide all
    its children through a GUI-state property.
*/
class Container : public GuiItem,
                  private juce::ChangeListener,
                  private juce::Timer
{
public:
    enum Layout { contents = 0, flexbox = 1, tabbed = 2 };
    enum ScrollMode { noScroll = 0, scrollHorizontal = 1, scrollVertical = 2, scrollBoth = 3 };

    /** The viewport of a container; it paints the container's decoration behind the scrolled area. */
    class Scroller : public juce::Viewport
    {
    public:
        explicit Scroller (Container& owner);

        /** Stores the colour; opaque exactly when the colour is. */
        void setBackgroundColour (juce::Colour colour);

        void paint (juce::Graphics& g) override;

    private:
        Container& owner;
        juce::Colour backgroundColour { 0x00000000 };
    };

    Container (LayoutContext& builder, const juce::ValueTree& node);
    ~Container() override;

    juce::Component* getWrappedComponent() override   { return nullptr; }
    void update() override;
    void updateColours() override;
    GuiItem* findGuiItemWithId (const juce::String& id) override;
    bool isContainer() const noexcept override          { return true; }
    void createSubComponents() override;
    void updateLayout() override;
    GuiItem* findGuiItem (const juce::ValueTree& node) override;
    void setEditMode (bool shouldEdit) override;
    bool restyleWhere (const std::function<bool (const juce::ValueTree&)>& isPicked) override;

    void resized() override;

    Layout getLayoutMode() const noexcept               { return layout; }
    void setLayoutMode (Layout mode);

    /** Places the children again after one of them changed its own properties (its flex values,
        position or tab caption may be new); the changed child has already configured itself. */
    void childItemChanged();

    /** The tab bar in "tabbed" mode, else null. */
    juce::TabbedButtonBar* getTabbedButtons() const noexcept { return tabbedButtons.get(); }

    /** The component that holds the children (scrolled by the viewport). */
    juce::Component& getContentComponent() noexcept     { return contentComponent; }

    std::vector<std::unique_ptr<GuiItem>>::iterator begin()   { return children.begin(); }
    std::vector<std::unique_ptr<GuiItem>>::iterator end()     { return children.end(); }

private:
    void configureFlexBox();
    void updateTabbedButtons (bool useSecondCaptionSet);
    void updateContinuousRedraw();
    void showAllChildren();
    void showOnlyCurrentTab();

    void valueChanged (juce::Value& source) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    std::function<void()> onSelectChange;
    int currentTab = 0;
    int refreshRateHz = 30;
    Layout layout = flexbox;
    juce::FlexBox flexBox;
    ScrollMode scrollMode = noScroll;
    juce::Component contentComponent;
    Scroller viewport { *this };
    std::unique_ptr<juce::TabbedButtonBar> tabbedButtons;
    std::vector<std::unique_ptr<GuiItem>> children;
    std::vector<juce::Component::SafePointer<juce::Component>> plotComponents;
    juce::Value childrenVisibility { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Container)
};

/** The root "View" of a layout: a container that also owns the tooltip window (made once the layout
    shows a tooltip) and applies the root's tooltip colours.
*/
class RootItem : public Container
{
public:
    RootItem (LayoutContext& builder, const juce::ValueTree& node);
    ~RootItem() override;

    /** Makes the tooltip window (tip delay 700 ms) unless it exists; it stays until the item goes. */
    void showTooltips();

    /** The tooltip window, or null while no item of the layout has shown a tooltip. */
    juce::TooltipWindow* getTooltipWindow() const noexcept    { return tooltipWindow.get(); }

protected:
    /** The container's own colours, then the root's tooltip colours. */
    void updateOwnColours() override;

private:
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RootItem)
};

} // namespace vantor
