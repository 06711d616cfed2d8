#pragma once

#include "vantor_ColourSelectorWithSwatches.h"

#include <functional>

namespace vantor
{

/** The colour row's call-out: a colour selector with the editor's swatches and an "X" that closes the
    call-out box holding the panel. It starts showing a colour without announcing it, and hands every
    colour the user picks to onColourChange. Message thread only.
*/
class ColourPanel : public juce::Component,
                    private juce::ChangeListener
{
public:
    using ColourSelectorWithSwatches = vantor::ColourSelectorWithSwatches;

    /** The size the panel is shown at. */
    static constexpr int defaultWidth = 300;
    static constexpr int defaultHeight = 500;

    /** A panel of the default size showing the colour; nothing is announced for it. */
    explicit ColourPanel (juce::Colour colour);
    ~ColourPanel() override;

    /** Called on the message thread with each colour picked in the selector. */
    std::function<void (juce::Colour)> onColourChange;

    ColourSelectorWithSwatches& getSelector() noexcept      { return selector; }
    juce::Button& getCloseButton() noexcept                 { return closeButton; }

    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::TextButton closeButton { "X" };
    ColourSelectorWithSwatches selector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPanel)
};

} // namespace vantor
