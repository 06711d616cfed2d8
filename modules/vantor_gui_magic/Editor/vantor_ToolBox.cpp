/*
 * Chooses the tool box a builder gets and holds the rules for its title, settings and docked
 * place. makeAttachedToolBox calls the installed factory, at first the one here that makes a
 * ToolBoxWindow, and passes the result on as an AttachedToolBox. That factory is the one piece of
 * shared state, so setFactory affects only tool boxes made after it.
 */
#include "vantor_ToolBox.h"

#include "vantor_EditorSettings.h"
#include "vantor_ToolBoxWindow.h"

namespace vantor
{

namespace
{
    std::unique_ptr<ToolBox> makeToolBoxWindow (juce::Component& window, MagicGUIBuilder& builder,
                                                const juce::String& layoutFileLocation)
    {
        auto toolBox = std::make_unique<ToolBoxWindow> (window, builder);

        // juce::File expects an absolute path, so an empty or relative location is skipped and the
        // window keeps its own starting place.
        if (juce::File::isAbsolutePath (layoutFileLocation))
            toolBox->setLastLocation (juce::File (layoutFileLocation));

        return toolBox;
    }

    ToolBox::Factory& factoryStorage()
    {
        // A function-local static is built on first use, so setFactory also works while other
        // static objects are still being initialised.
        static ToolBox::Factory factory { makeToolBoxWindow };
        return factory;
    }
}

void ToolBox::setFactory (Factory newFactory)
{
    factoryStorage() = std::move (newFactory);
}

const ToolBox::Factory& ToolBox::getFactory()
{
    return factoryStorage();
}

std::unique_ptr<AttachedToolBox> makeAttachedToolBox (juce::Component& window, MagicGUIBuilder& builder,
                                                      const juce::String& layoutFileLocation)
{
    const auto& factory = ToolBox::getFactory();
    // Calling an empty std::function would throw, so it is tested first and the builder gets null.
    return factory ? factory (window, builder, layoutFileLocation) : nullptr;
}

juce::String ToolBox::titleFor (const juce::String& ownerName)
{
    // Trimmed first, so a name of blanks counts as none. The name goes in after the translation,
    // which lets one translated text serve every name and place it where the language wants it.
    const auto name = ownerName.trim();

    if (name.isEmpty())
        return "vantor GUI magic";

    // A plain hyphen: JUCE writes window titles through Xlib's conversion for the C library's locale,
    // which drops what ASCII lacks in a program that never set one (JUCE's own programs).
    return juce::translate ("NAME - layout editor").replace ("NAME", name);
}

juce::String ToolBox::positionToText (DockingPosition position)
{
    switch (position)
    {
        case left:      return "left";
        case right:     return "right";
        case detached:  return "detached";
    }

    // Reached only by a value outside the enum, and agrees with positionFromText, which also falls
    // back to left.
    return "left";
}

ToolBox::DockingPosition ToolBox::positionFromText (const juce::String& text)
{
    if (text == "right")
        return right;

    if (text == "detached")
        return detached;

    return left;
}

ToolBox::Settings ToolBox::readSettings (const juce::PropertySet& settings)
{
    return { positionFromText (settings.getValue (positionKey)),
             settings.getValue (alwaysOnTopKey) == "true" };
}

juce::Rectangle<int> ToolBox::dockedBounds (juce::Rectangle<int> windowScreenBounds, DockingPosition position,
                                            juce::Rectangle<int> displayArea)
{
    if (position == detached)
        return {};

    // For a window at 300, 100 of 800 by 600 the left box is at 20, 100 and measures 280 by 540;
    // the right box starts at 1100.
    const juce::Rectangle<int> onLeft (windowScreenBounds.getX() - dockedWidth, windowScreenBounds.getY(), dockedWidth,
                                       juce::roundToInt (static_cast<float> (windowScreenBounds.getHeight()) * 0.9f));
    const auto onRight = onLeft.withX (windowScreenBounds.getRight());
    const auto asked = position == left ? onLeft : onRight;

    if (displayArea.isEmpty())
        return asked;

    // Tests the horizontal extent only; the vertical one is left to constrainedWithin.
    const auto fits = [&displayArea] (juce::Rectangle<int> box)
    {
        return box.getX() >= displayArea.getX() && box.getRight() <= displayArea.getRight();
    };

    const auto other = position == left ? onRight : onLeft;
    // The other side is used only when it fits and the asked one does not. In the example, on a
    // display 1200 wide, a box asked for on the right would end at 1380, so it goes left. If
    // neither fits, the asked box is shifted into the area, and shrunk if it is larger than the
    // area.
    return (fits (asked) || ! fits (other) ? asked : other).constrainedWithin (displayArea);
}

} // namespace vantor
