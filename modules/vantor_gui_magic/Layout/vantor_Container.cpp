/*
 * Lays out child items as a flex box, as tabs or at positions of their own, inside a viewport that
 * can scroll. createSubComponents() builds the children from the node, update() reads the
 * properties, and updateLayout() places everything from the stored mode, scroll mode and flex
 * settings. In tabbed mode a button bar is rebuilt whenever captions or children may have changed,
 * and currentTab carries the selection across. A timer repaints the container while a child view
 * has new data. RootItem adds the tooltip window and its colours.
 */
#include "vantor_Container.h"

#include "vantor_TabBarPreset.h"
#include "../Core/vantor_Identifiers.h"
#include "vantor_LayoutContext.h"
#include "vantor_Stylesheet.h"
#include "../State/vantor_MagicGUIState.h"
#include "../Core/vantor_TextHelpers.h"
#include "vantor_ContinuousRedraw.h"

namespace vantor
{

namespace
{
    // These text converters compare with the known words and end in a fallback, so an unset or
    // unknown text is not an error. For the flex settings the fallback equals JUCE's own FlexBox
    // default.
    juce::FlexBox::Direction directionFromText (const juce::String& text)
    {
        if (text == IDs::flexDirectionRowReverse)    return juce::FlexBox::Direction::rowReverse;
        if (text == IDs::flexDirectionColumn)        return juce::FlexBox::Direction::column;
        if (text == IDs::flexDirectionColumnReverse) return juce::FlexBox::Direction::columnReverse;

        return juce::FlexBox::Direction::row;
    }

    juce::FlexBox::Wrap wrapFromText (const juce::String& text)
    {
        if (text == IDs::flexWrapWrap)        return juce::FlexBox::Wrap::wrap;
        if (text == IDs::flexWrapWrapReverse) return juce::FlexBox::Wrap::wrapReverse;

        return juce::FlexBox::Wrap::noWrap;
    }

    juce::FlexBox::AlignContent alignContentFromText (const juce::String& text)
    {
        if (text == IDs::flexStart)        return juce::FlexBox::AlignContent::flexStart;
        if (text == IDs::flexEnd)          return juce::FlexBox::AlignContent::flexEnd;
        if (text == IDs::flexCenter)       return juce::FlexBox::AlignContent::center;
        if (text == IDs::flexSpaceBetween) return juce::FlexBox::AlignContent::spaceBetween;
        if (text == IDs::flexSpaceAround)  return juce::FlexBox::AlignContent::spaceAround;

        return juce::FlexBox::AlignContent::stretch;
    }

    juce::FlexBox::AlignItems alignItemsFromText (const juce::String& text)
    {
        if (text == IDs::flexStart)  return juce::FlexBox::AlignItems::flexStart;
        if (text == IDs::flexEnd)    return juce::FlexBox::AlignItems::flexEnd;
        if (text == IDs::flexCenter) return juce::FlexBox::AlignItems::center;

        return juce::FlexBox::AlignItems::stretch;
    }

    juce::FlexBox::JustifyContent justifyContentFromText (const juce::String& text)
    {
        if (text == IDs::flexEnd)          return juce::FlexBox::JustifyContent::flexEnd;
        if (text == IDs::flexCenter)       return juce::FlexBox::JustifyContent::center;
        if (text == IDs::flexSpaceBetween) return juce::FlexBox::JustifyContent::spaceBetween;
        if (text == IDs::flexSpaceAround)  return juce::FlexBox::JustifyContent::spaceAround;

        return juce::FlexBox::JustifyContent::flexStart;
    }

    juce::TabbedButtonBar::Orientation orientationFromText (const juce::String& text)
    {
        if (text == IDs::tabsLeft)  return juce::TabbedButtonBar::TabsAtLeft;
        if (text == IDs::tabsTop)   return juce::TabbedButtonBar::TabsAtTop;
        if (text == IDs::tabsRight) return juce::TabbedButtonBar::TabsAtRight;

        // Tabs sit at the bottom unless the text names one of the other three sides.
        return juce::TabbedButtonBar::TabsAtBottom;
    }

    /** A tab bar that places its buttons once after a whole set of tabs was added: JUCE's bar
        places all of them again after each one, which made filling it quadratic in its tabs. */
    class TabBar : public juce::TabbedButtonBar
    {
    public:
        using juce::TabbedButtonBar::TabbedButtonBar;

        /** Adds the tabs (name and colour each) at the end, then places the buttons. */
        void addTabs (const std::vector<std::pair<juce::String, juce::Colour>>& newTabs)
        {
            filling = true;

            // The index -1 appends, so the tab indices follow the order of the list. Container
            // relies on this when it matches a tab index with a child index.
            for (const auto& [name, colour] : newTabs)
                addTab (name, colour, -1);

            filling = false;
            // The flag must be cleared before this call, or resized() would skip the one placement
            // the whole set needs.
            resized();
        }

        void resized() override
        {
            if (! filling)
                juce::TabbedButtonBar::resized();
        }

    private:
        bool filling = false;
    };

    /** The 32-bit value of the hexadecimal digits of a text, other characters skipped. */
    juce::uint32 hexDigitsValue (const juce::String& text)
    {
        // A text such as "ff202020" gives 0xff202020, which juce::Colour reads as alpha, red,
        // green and blue.
        return (juce::uint32) text.getHexValue32();
    }
}

//==============================================================================
Container::Scroller::Scroller (Container& ownerContainer)
    : juce::Viewport (juce::String()),
      owner (ownerContainer)
{
}

void Container::Scroller::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    // An opaque component tells JUCE not to paint what lies behind it, so this holds only for a
    // colour without transparency; with a translucent one the container must still be drawn
    // underneath.
    setOpaque (colour.isOpaque());
}

void Container::Scroller::paint (juce::Graphics& g)
{
    // The viewport covers only the client area, so the owner's full rectangle is shifted back by
    // the client's origin to make the decoration line up. With the client at (10, 30) in a 200 by
    // 100 container, the decorator draws into (-10, -30, 200, 100).
    const auto client = owner.getClientBounds();
    owner.decorator.drawDecorator (g, juce::Rectangle<int> (-client.getX(), -client.getY(),
                                                            owner.getWidth(), owner.getHeight()));
}

//==============================================================================
Container::Container (LayoutContext& builder, const juce::ValueTree& node)
    : GuiItem (builder, node)
{
    // The false keeps ownership here: the content component is a member, and the viewport must not
    // delete it.
    viewport.setViewedComponent (&contentComponent, false);
    addAndMakeVisible (viewport);
    childrenVisibility.addListener (this);
}

Container::~Container()
{
    // The callbacks are cut off first, since the timer reads plotComponents and the listener walks
    // the children. The list of plot components is then emptied before the children it refers to,
    // and the children and tab bar go while the content component holding them still exists.
    stopTimer();
    childrenVisibility.removeListener (this);
    plotComponents.clear();
    children.clear();
    tabbedButtons.reset();
}

//==============================================================================
void Container::update()
{
    configureFlexBox();

    const auto focus = getProperty (IDs::focusContainer).toString();

    if (focus == IDs::focusContainerValue)
        setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    else if (focus == IDs::focusKeyboardContainer)
        setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    else
        setFocusContainerType (juce::Component::FocusContainerType::none);

    // The children are refreshed before the display mode is applied, because tabbed mode reads
    // their captions and colours.
    for (auto& child : children)
        child->updateInternal();

    setTitle (getProperty (IDs::title).toString());

    // Any text other than the contents and tabbed words, an unset one included, selects the flex
    // box. Both untabbed modes show all children again, since the tabs may have hidden all but
    // one.
    const auto display = getProperty (IDs::display).toString();

    if (display == IDs::displayContents)
    {
        layout = contents;
        tabbedButtons.reset();
        showAllChildren();
    }
    else if (display == IDs::displayTabbed)
    {
        layout = tabbed;
        updateTabbedButtons (true);
    }
    else
    {
        layout = flexbox;
        tabbedButtons.reset();
        showAllChildren();
    }

    const auto repaintRate = getProperty (IDs::repaintHz).toString();

    // Text without a leading number converts to 0, and a rate of 0 leaves the redraw timer
    // stopped.
    if (repaintRate.isNotEmpty())
    {
        refreshRateHz = repaintRate.getIntValue();
        updateContinuousRedraw();
    }

    const auto visibilityPath = getProperty (IDs::visibility);

    // Referring to another source notifies the listener at once, so the children take on the
    // property's present state here. This has to follow the display step, whose showAllChildren()
    // would otherwise overrule it.
    if (! visibilityPath.isVoid())
        childrenVisibility.referTo (getMagicState().getPropertyAsValue (visibilityPath.toString()));

    const auto selectTrigger = getProperty (IDs::selectChange).toString();

    if (selectTrigger.isNotEmpty())
        onSelectChange = getMagicState().getTrigger (selectTrigger);

    const auto scroll = getProperty (IDs::scrollMode).toString();

    // The mode is only stored here; updateLayout() turns it into scroll bars and content size.
    if (scroll.isNotEmpty())
    {
        if (scroll == IDs::scrollNoScroll)         scrollMode = noScroll;
        else if (scroll == IDs::scrollHorizontal)  scrollMode = scrollHorizontal;
        else if (scroll == IDs::scrollVertical)    scrollMode = scrollVertical;
        else if (scroll == IDs::scroll)            scrollMode = scrollBoth;
    }
}

void Container::configureFlexBox()
{
    // Starting from a fresh FlexBox also drops the old flex items; updateLayout() adds them again
    // on each pass.
    flexBox = juce::FlexBox();
    flexBox.flexDirection  = directionFromText (getProperty (IDs::flexDirection).toString());
    flexBox.flexWrap       = wrapFromText (getProperty (IDs::flexWrap).toString());
    flexBox.alignContent   = alignContentFromText (getProperty (IDs::flexAlignContent).toString());
    flexBox.alignItems     = alignItemsFromText (getProperty (IDs::flexAlignItems).toString());
    flexBox.justifyContent = justifyContentFromText (getProperty (IDs::flexJustifyContent).toString());
}

void Container::updateColours()
{
    // The children's sources take what this container hands down from its scope.
    const Stylesheet::ScopedStyleSources sources (magicBuilder.getStylesheet(), configNode);
    updateOwnColours();

    for (auto& child : children)
        child->updateColours();
}

bool Container::restyleWhere (const std::function<bool (const juce::ValueTree&)>& isPicked)
{
    // When the base reports that this item itself was restyled, the search ends here and the
    // children are not asked one by one.
    if (GuiItem::restyleWhere (isPicked))
        return true;

    bool anyChildRestyled = false;

    // The child call stands on the left of the || so that each child is asked; the other way
    // round, the first true would short-circuit the rest.
    for (auto& child : children)
        anyChildRestyled = child->restyleWhere (isPicked) || anyChildRestyled;

    // A restyled child may need another size or caption, so this container arranges its children
    // anew. The result below stays false because the change has been dealt with at this level and
    // the parent need not react to it.
    if (anyChildRestyled)
        childItemChanged();

    return false;
}

// Searches depth first, this container before its children and the children in layout order, so
// the first match wins when an id occurs twice.
GuiItem* Container::findGuiItemWithId (const juce::String& id)
{
    if (configNode.getProperty (IDs::id).toString() == id)
        return this;

    for (auto& child : children)
        if (auto* found = child->findGuiItemWithId (id))
            return found;

    return nullptr;
}

GuiItem* Container::findGuiItem (const juce::ValueTree& node)
{
    // ValueTree equality means the same underlying node, not equal contents, so two nodes with
    // identical properties are still told apart.
    if (configNode == node)
        return this;

    for (auto& child : children)
        if (auto* found = child->findGuiItem (node))
            return found;

    return nullptr;
}

void Container::setEditMode (bool shouldEdit)
{
    for (auto& child : children)
        child->setEditMode (shouldEdit);

    GuiItem::setEditMode (shouldEdit);
}

void Container::resized()
{
    updateLayout();
}

// Sets the mode directly, without the display property; the next update() chooses it from that
// property again. The tab bar has to be made or removed before updateLayout(), which only
// positions a bar that already exists.
void Container::setLayoutMode (Layout mode)
{
    layout = mode;

    if (layout == tabbed)
    {
        updateTabbedButtons (true);
    }
    else
    {
        tabbedButtons.reset();
        showAllChildren();
    }

    updateLayout();
}

//==============================================================================
void Container::createSubComponents()
{
    // The plot list refers to components inside the children, so it is emptied before they are
    // destroyed.
    plotComponents.clear();
    children.clear();

    // Each new item is styled inside this container's scope, which hands it the inherited values.
    const Stylesheet::ScopedStyleSources sources (magicBuilder.getStylesheet(), configNode);

    for (const auto& childNode : configNode)
    {
        // A node for which no item is made is left out, so an index into children can differ from
        // the node's index in the tree.
        if (auto item = magicBuilder.createGuiItem (childNode, &contentComponent))
            children.push_back (std::move (item));
    }

    // The bar is built only now because it takes one tab from each child. updateLayout() then
    // gives the bar its bounds, and the plot list is filled again from the new children.
    if (layout == tabbed)
        updateTabbedButtons (true);

    updateLayout();
    updateContinuousRedraw();
}

void Container::updateLayout()
{
    // With no children there is nothing to place, and the viewport keeps its former bounds.
    if (children.empty())
        return;

    viewport.setBackgroundColour (decorator.getBackgroundColour());

    if (layout != tabbed)
        tabbedButtons.reset();

    const auto client = getClientBounds();
    viewport.setBounds (client);

    const auto width = client.getWidth();
    const auto height = client.getHeight();

    // The first two flags are for the vertical and the horizontal bar. The last two forbid
    // scrolling in a direction whose bar is not shown.
    viewport.setScrollBarsShown (scrollMode == scrollVertical || scrollMode == scrollBoth,
                                 scrollMode == scrollHorizontal || scrollMode == scrollBoth,
                                 false, false);

    if (layout == flexbox)
    {
        // The items are collected anew on each run, because leftover ones would be laid out a
        // second time and the children's flex settings may have changed.
        const auto performFlexLayout = [this] (juce::Rectangle<int> area)
        {
            flexBox.items.clear();

            for (auto& child : children)
                flexBox.items.add (child->getFlexItem());

            flexBox.performLayout (area);
        };

        juce::Rectangle<int> area (0, 0, width, height);
        // The first pass fits the children into the visible area; only in a scrolling mode can the
        // area grow afterwards.
        performFlexLayout (area);

        if (scrollMode != noScroll)
        {
            // The area grows to enclose the children that stick out. Starting from (0, 0, 300,
            // 200), a child at (0, 180, 300, 100) extends it to (0, 0, 300, 280). Children without
            // a size are skipped, so their position cannot stretch the area.
            for (auto& child : children)
            {
                const auto bounds = child->getBounds();

                if (! bounds.isEmpty())
                    area = area.isEmpty() ? bounds : area.getUnion (bounds);
            }

            contentComponent.setBounds (area);

            // A bar takes room from the other axis: with vertical scrolling and a bar 8 pixels
            // thick, 300 by 280 becomes 292 by 280. The second pass then lays the children out in
            // that final area, and jmax keeps a tiny container from getting a negative size.
            if (scrollMode == scrollHorizontal)
                area.setHeight (juce::jmax (0, area.getHeight() - viewport.getScrollBarThickness()));
            else if (scrollMode == scrollVertical)
                area.setWidth (juce::jmax (0, area.getWidth() - viewport.getScrollBarThickness()));

            performFlexLayout (area);
        }

        contentComponent.setBounds (area);
    }
    else if (layout == tabbed)
    {
        contentComponent.setBounds (0, 0, width, height);

        const auto distance = parseBorderSize<int> (getProperty (IDs::tabbedRemovedistance).toString()).left;
        // The left value sets how deep the bar reaches into the container: 45 gives 45 pixels,
        // while 0 or a negative value gives 30.
        const auto depth = distance < 1 ? 30 : distance;

        juce::Rectangle<int> childArea (0, 0, width, height);

        if (tabbedButtons != nullptr)
        {
            // Each case cuts the bar's strip off childArea, which leaves the rest for the
            // children. With 400 by 300, tabs at the top and a depth of 30, the bar gets (0, 0,
            // 400, 30) and the children (0, 30, 400, 270). The jmin keeps the bar inside a
            // container smaller than the depth.
            switch (tabbedButtons->getOrientation())
            {
                case juce::TabbedButtonBar::TabsAtTop:    tabbedButtons->setBounds (childArea.removeFromTop (juce::jmin (depth, height))); break;
                case juce::TabbedButtonBar::TabsAtBottom: tabbedButtons->setBounds (childArea.removeFromBottom (juce::jmin (depth, height))); break;
                case juce::TabbedButtonBar::TabsAtLeft:   tabbedButtons->setBounds (childArea.removeFromLeft (juce::jmin (depth, width))); break;
                case juce::TabbedButtonBar::TabsAtRight:  tabbedButtons->setBounds (childArea.removeFromRight (juce::jmin (depth, width))); break;
                default: break;
            }
        }

        // The children all get the same area, which works because showOnlyCurrentTab() leaves just
        // the selected one visible.
        for (auto& child : children)
            child->setBounds (childArea);
    }
    else
    {
        // In this mode each child works out its own bounds from the whole client area, so children
        // may overlap.
        contentComponent.setBounds (0, 0, width, height);

        for (auto& child : children)
            child->setBounds (child->resolvePosition ({ 0, 0, width, height }));
    }
}

// The child's caption or tab colour may be what changed, so the bar is made again; the new bar has
// no bounds until updateLayout() runs.
void Container::childItemChanged()
{
    if (layout == tabbed)
        updateTabbedButtons (true);

    updateLayout();
}

void Container::updateTabbedButtons (bool useSecondCaptionSet)
{
    auto bar = std::make_unique<TabBar> (orientationFromText (getProperty (IDs::tabbedOrientation).toString()));
    // This reference keeps the TabBar type at hand for addTabs() once the pointer has been moved
    // into the member. The move also destroys the former bar.
    auto& tabBar = *bar;
    tabbedButtons = std::move (bar);

    // A look-and-feel that is also a TabBarPreset sets up the bar while it is still empty, so its
    // settings are in place before the first tab is added. Without a background property it is
    // given opaque black.
    if (auto* preset = dynamic_cast<TabBarPreset*> (&getLookAndFeel()))
    {
        const auto background = getProperty (IDs::backgroundColor);
        const auto colour = background.isVoid() ? juce::Colour (0xff000000)
                                                : juce::Colour (hexDigitsValue (background.toString()));
        preset->initTabs (*tabbedButtons, colour, useSecondCaptionSet);
    }

    contentComponent.addAndMakeVisible (tabbedButtons.get());

    std::vector<std::pair<juce::String, juce::Colour>> tabs;
    tabs.reserve (children.size());

    // The text passed along counts from 0, as tabs.size() is read before the entry is added: "Tab
    // 0" for the first child, "Tab 1" for the second.
    for (auto& child : children)
        tabs.emplace_back (child->getTabCaption ("Tab " + juce::String (tabs.size())), child->getTabColour());

    tabBar.addTabs (tabs);

    // JUCE selects the first tab added to an empty bar, so listening starts only after filling.
    // The false below likewise restores the former tab without a change message, and rebuilding
    // the bar therefore does not run onSelectChange.
    tabbedButtons->addChangeListener (this);
    tabbedButtons->setCurrentTabIndex (currentTab, false);
    showOnlyCurrentTab();
}

void Container::updateContinuousRedraw()
{
    stopTimer();
    plotComponents.clear();

    // Only direct children are examined; a nested container keeps a list and a timer of its own.
    for (auto& child : children)
        if (auto* component = child->getWrappedComponent())
            if (dynamic_cast<ContinuousRedraw*> (component) != nullptr)
                plotComponents.emplace_back (component);

    // The interval is in whole milliseconds: 30 Hz gives 1000 / 30 = 33. Testing the rate first
    // also rules out a division by zero.
    if (! plotComponents.empty() && refreshRateHz > 0)
        startTimer (1000 / refreshRateHz);
}

void Container::showAllChildren()
{
    for (auto& child : children)
        child->setVisible (true);
}

void Container::showOnlyCurrentTab()
{
    // Relies on children and tabs having the same order, as updateTabbedButtons() adds them.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->setVisible ((int) i == currentTab);
}

//==============================================================================
void Container::valueChanged (juce::Value& source)
{
    if (! source.refersToSameSourceAs (childrenVisibility))
        return;

    const auto visible = static_cast<bool> (childrenVisibility.getValue());

    for (auto& child : children)
        child->setVisible (visible);
}

void Container::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The index is remembered so that a rebuilt bar opens on the same tab. The visible child is
    // switched before onSelectChange runs, so the trigger finds the new tab already showing.
    currentTab = tabbedButtons != nullptr ? tabbedButtons->getCurrentTabIndex() : 0;
    showOnlyCurrentTab();

    if (onSelectChange)
        onSelectChange();
}

void Container::timerCallback()
{
    for (auto& component : plotComponents)
        if (auto* view = dynamic_cast<ContinuousRedraw*> (component.getComponent()))
            if (view->hasNewData())
            {
                // One repaint covers this container with its children, so the first view with new
                // data settles it and the others need not be asked.
                repaint();
                return;
            }
}

//==============================================================================
RootItem::RootItem (LayoutContext& builder, const juce::ValueTree& node)
    : Container (builder, node)
{
    // The root's colours are applied at construction, inside a scope opened for its own node.
    // Since this is RootItem's constructor, the call already reaches the override below, tooltip
    // colours included.
    const Stylesheet::ScopedStyleSources sources (magicBuilder.getStylesheet(), configNode);
    updateOwnColours();
}

RootItem::~RootItem()
{
    // The tooltip window is a child component of this item, so it goes before the container part
    // is taken down.
    tooltipWindow.reset();
}

void RootItem::showTooltips()
{
    // Calling this again keeps the existing window. A tip appears after the mouse has rested for
    // 700 milliseconds.
    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, 700);
}

void RootItem::updateOwnColours()
{
    Container::updateOwnColours();

    // The tooltip window is the root's child and draws with the root's look-and-feel, so the colours
    // go there, whether or not the window exists yet.
    auto& tooltipLookAndFeel = getLookAndFeel();

    const auto applyColour = [this, &tooltipLookAndFeel] (const juce::Identifier& name, int colourId)
    {
        const auto value = getProperty (name);

        // An unset property leaves the look-and-feel's present colour in place.
        if (! value.isVoid())
            tooltipLookAndFeel.setColour (colourId, Stylesheet::parseColour (value.toString()));
    };

    applyColour (IDs::tooltipText, juce::TooltipWindow::textColourId);
    applyColour (IDs::tooltipBackground, juce::TooltipWindow::backgroundColourId);
    applyColour (IDs::tooltipOutline, juce::TooltipWindow::outlineColourId);
}

} // namespace vantor
