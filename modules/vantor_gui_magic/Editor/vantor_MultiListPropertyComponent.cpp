/*
 * Edits a separator-joined list of names through a label and a popup menu, both working on the
 * text of the one juce::Value the label refers to. Typed text reaches normaliseLabel through
 * textWasEdited, while a menu item sets the toggled list worked out when the menu was made. The
 * static functions do the string work, and splitting goes through splitNames alone.
 */
#include "vantor_MultiListPropertyComponent.h"

namespace vantor
{

namespace
{
    constexpr int rowHeight = 25;
}

void MultiListPropertyComponent::EditableLabel::textWasEdited()
{
    if (onEdited)
        onEdited();
}

MultiListPropertyComponent::MultiListPropertyComponent (const juce::Value& value, const juce::String& propertyName,
                                                        const juce::StringArray& choicesToOffer,
                                                        const juce::String& separatorToUse)
    : juce::PropertyComponent (propertyName, rowHeight),
      choices (choicesToOffer),
      separator (separatorToUse)
{
    // A single click opens the text editor, and losing the focus keeps the typed text instead of
    // discarding it.
    label.setEditable (true, false, false);
    label.getTextValue().referTo (value);
    label.onEdited = [this] { normaliseLabel(); };

    menuButton.onClick = [this]
    {
        createChoiceMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition());
    };

    addAndMakeVisible (label);
    addAndMakeVisible (menuButton);
}

juce::StringArray MultiListPropertyComponent::splitNames (const juce::String& text, const juce::String& separator)
{
    juce::StringArray names;

    if (separator.isEmpty())
    {
        names.add (text);
    }
    else
    {
        // With a space as separator, "a  b" is cut into "a", "" and "b"; the last piece is added
        // when no separator follows.
        for (int start = 0;;)
        {
            const auto end = text.indexOf (start, separator);

            if (end < 0)
            {
                names.add (text.substring (start));
                break;
            }

            names.add (text.substring (start, end));
            start = end + separator.length();
        }
    }

    // False keeps names made only of whitespace; just the zero-length ones go.
    names.removeEmptyStrings (false);
    return names;
}

juce::String MultiListPropertyComponent::normalise (const juce::String& text, const juce::String& separator)
{
    return splitNames (text, separator).joinIntoString (separator);
}

juce::String MultiListPropertyComponent::toggleName (const juce::String& text, const juce::String& name,
                                                     const juce::String& separator)
{
    auto names = splitNames (text, separator);

    // The comparison is case-sensitive. Toggling "a" in "a b a" gives "b"; toggling it again gives
    // "b a".
    if (names.contains (name))
        names.removeString (name);
    else
        names.add (name);

    return names.joinIntoString (separator);
}

juce::PopupMenu MultiListPropertyComponent::createChoiceMenu()
{
    const auto current = label.getTextValue().toString();
    const auto names = splitNames (current, separator);
    juce::PopupMenu menu;

    for (const auto& choice : choices)
    {
        if (choice.isEmpty())
            continue;

        // The menu is shown asynchronously and may outlive this row, so the action holds a guarded
        // label pointer and a finished text rather than this.
        menu.addItem (choice, true, names.contains (choice),
                      [safeLabel = juce::Component::SafePointer<juce::Label> (&label),
                       text = toggleName (current, choice, separator)]
                      {
                          if (safeLabel != nullptr)
                              safeLabel->setText (text, juce::sendNotification);
                      });
    }

    return menu;
}

void MultiListPropertyComponent::normaliseLabel()
{
    const auto text = label.getText();
    const auto normal = normalise (text, separator);

    if (normal != text)
        label.setText (normal, juce::sendNotificationAsync);
}

void MultiListPropertyComponent::resized()
{
    auto area = getLookAndFeel().getPropertyComponentContentPosition (*this);
    // The button is a square as high as the row, or narrower when the content area is.
    menuButton.setBounds (area.removeFromRight (juce::jmin (getHeight(), area.getWidth())));
    label.setBounds (area);
}

} // namespace vantor
