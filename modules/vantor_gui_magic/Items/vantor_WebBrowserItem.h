#pragma once

#include "../Layout/vantor_GuiItem.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace vantor
{

/** The "WebBrowserComponent" element: a web view that goes to the stylesheet's "url" on every
    update (an empty address when unset) and unloads its page while hidden.

    On Linux the view runs its page in a child copy of the program that needs the display: without
    one the child ends at once and the first address sent to it would end the program (a write to
    a closed pipe), so without a display the item shows an empty component instead.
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
    static std::unique_ptr<GuiItem> factory (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** An opaque web view with the default options when there is a display; loads nothing yet. */
    WebBrowserItem (MagicGUIBuilder& builder, const juce::ValueTree& node);

    /** Goes to the "url". */
    void update() override;

    /** The web view, or null without a display. */
    Browser* getBrowser() const noexcept                { return browser.get(); }

    juce::Component* getWrappedComponent() override;

private:
    std::unique_ptr<Browser> browser;
    juce::Component placeholder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WebBrowserItem)
};

} // namespace vantor
