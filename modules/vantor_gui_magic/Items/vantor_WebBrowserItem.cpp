/*
 * Wraps a web view that is created late, when the item is first showing on the desktop. Until then
 * an empty placeholder stands in as the wrapped component. The watcher calls
 * createBrowserIfShowing() on window and visibility changes; the first call that finds the item
 * showing swaps the placeholder for the browser and applies the settings again.
 */
#include "vantor_WebBrowserItem.h"

#include "../Layout/vantor_LayoutContext.h"
#include "../Layout/vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"

namespace vantor
{

namespace
{
    const juce::Identifier url { "url" };
}

//==============================================================================
/** Tells the item whenever it or one of its parents changes window, parent or visibility. */
class WebBrowserItem::ShowingWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit ShowingWatcher (WebBrowserItem& itemToWatch)
        : juce::ComponentMovementWatcher (&itemToWatch), item (itemToWatch)
    {
    }

    // Moving or resizing cannot make a hidden item show, so it needs no check.
    void componentMovedOrResized (bool, bool) override  {}
    void componentPeerChanged() override                { item.createBrowserIfShowing(); }
    void componentVisibilityChanged() override          { item.createBrowserIfShowing(); }

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    WebBrowserItem& item;
};

WebBrowserItem::Browser::Browser()
    : juce::WebBrowserComponent (juce::WebBrowserComponent::Options{})
{
    setOpaque (true);
}

void WebBrowserItem::Browser::pageFinishedLoading (const juce::String& address)
{
    if (onPageFinished)
        onPageFinished (address);
}

//==============================================================================
std::unique_ptr<GuiItem> WebBrowserItem::factory (LayoutContext& builder, const juce::ValueTree& node)
{
    return std::make_unique<WebBrowserItem> (builder, node);
}

WebBrowserItem::WebBrowserItem (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    addAndMakeVisible (placeholder);
    showingWatcher = std::make_unique<ShowingWatcher> (*this);
}

// Defined here, where ShowingWatcher is a complete type, because the unique_ptr has to be able to
// delete it.
WebBrowserItem::~WebBrowserItem() = default;

void WebBrowserItem::createBrowserIfShowing()
{
    // The watcher may call many times; once the view exists, later calls change nothing.
    if (browser != nullptr || ! isShowing())
        return;

    browser = std::make_unique<Browser>();
    removeChildComponent (&placeholder);
    addAndMakeVisible (*browser);

    // The new view gets the settings, bounds and address the placeholder had.
    updateInternal();
    // The item's own bounds have not changed, so JUCE would not call this by itself and the new
    // view would stay without a size.
    resized();
}

juce::Component* WebBrowserItem::getWrappedComponent()
{
    return browser != nullptr ? static_cast<juce::Component*> (browser.get()) : &placeholder;
}

void WebBrowserItem::update()
{
    if (browser != nullptr)
        browser->goToURL (getProperty (url).toString());
}

} // namespace vantor
