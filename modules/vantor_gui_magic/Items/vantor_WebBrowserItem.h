#pragma once

#include "../Layout/vantor_GuiItem.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace vantor
{

/** The "WebBrowserComponent" element: a web view that goes to the stylesheet's "url" on every
    update (an empty address when unset).

    On Linux the view runs its page in a child copy of the program, started when the view is made.
    The item makes its view only once it is first showing on a window on the desktop, so items that
    are built and never shown (the properties editor's throw-away items, layouts built off-screen,
    no display at all) start no child; until then it shows an empty component.
*/
class WebBrowserItem : public GuiItem
{
public:
    /** The web view the item wraps: tells the application when a page has finished loading. */
    class Browser : public juce::WebBrowserComponent
    {
    public:
        Browser();

        /** Called on the message thread with the address of each page that finished loading. */
        std::function<void (const juce::String& url)> onPageFinished;

        void pageFinishedLoading (const juce::String& url) override;
    };

    /** The item for a "WebBrowserComponent" node. */
    static std::unique_ptr<GuiItem> factory (LayoutContext& builder, const juce::ValueTree& node);

    /** An item with no web view yet: the view is made when the item first shows on the desktop. */
    WebBrowserItem (LayoutContext& builder, const juce::ValueTree& node);
    ~WebBrowserItem() override;

    /** Goes to the "url" once there is a web view. */
    void update() override;

    /** The web view, or null while the item has never been shown on the desktop. */
    Browser* getBrowser() const noexcept                { return browser.get(); }

    juce::Component* getWrappedComponent() override;

private:
    class ShowingWatcher;

    void createBrowserIfShowing();

    std::unique_ptr<Browser> browser;
    juce::Component placeholder;
    std::unique_ptr<ShowingWatcher> showingWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebBrowserItem)
};

} // namespace vantor
