#include "vantor_WebBrowserItem.h"

#include "../General/vantor_MagicGUIBuilder.h"

namespace vantor
{

namespace
{
    const juce::Identifier url { "url" };

    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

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
std::unique_ptr<GuiItem> WebBrowserItem::factory (MagicGUIBuilder& builder, const juce::ValueTree& node)
{
    return std::make_unique<WebBrowserItem> (builder, node);
}

WebBrowserItem::WebBrowserItem (MagicGUIBuilder& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    if (hasDisplay())
        browser = std::make_unique<Browser>();

    addAndMakeVisible (getWrappedComponent());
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
