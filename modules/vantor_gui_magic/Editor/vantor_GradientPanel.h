#pragma once

#include "vantor_ColourSelectorWithSwatches.h"
#include "../Layout/vantor_Decorator.h"

#include <functional>

namespace vantor
{

/** The gradient row's call-out: the gradient's type ("None", "linear", "radial"), its angle in whole
    degrees, a strip of its colour stops and a colour selector (with the editor's swatches) for the
    selected stop, and an "X" that closes the call-out box holding the panel.

    The panel edits a copy of the gradient it was given, so opening it changes and writes nothing;
    each edit hands the whole gradient to onGradientChange. Picking a stop shows its colour in the
    selector; picking a colour there gives it to the selected stop. Message thread only.
*/
class GradientPanel : public juce::Component,
                      private juce::ChangeListener
{
public:
    using ColourSelectorWithSwatches = vantor::ColourSelectorWithSwatches;

    /** The strip of colour stops: a click picks a stop, a drag moves it (the first stop never moves),
        a double-click adds a red stop where there is none or removes an inner stop.
    */
    class GradientStopSelect : public juce::Component
    {
    public:
        explicit GradientStopSelect (GradientPanel& owner);

        /** The index of the selected stop in position order. */
        int getSelectedStop() const noexcept            { return selectedStop; }

        void mouseMove (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void mouseDoubleClick (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        friend class GradientPanel;

        int selectedStop = 0;
        GradientPanel& panel;
        int draggedStop = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GradientStopSelect)
    };

    /** The size the panel is shown at. */
    static constexpr int defaultWidth = 360;
    static constexpr int defaultHeight = 600;

    /** A panel of the default size on a copy of the gradient; its first stop is selected. Nothing
        is announced.
    */
    explicit GradientPanel (const GradientBackground& gradientToEdit);
    ~GradientPanel() override;

    /** Called on the message thread with the whole gradient after each edit. */
    std::function<void (const GradientBackground&)> onGradientChange;

    /** The gradient as edited so far. */
    const GradientBackground& getGradient() const noexcept  { return gradient; }

    juce::ComboBox& getTypeSelect() noexcept                 { return typeSelect; }
    juce::Slider& getAngleSlider() noexcept                  { return angleSlider; }
    ColourSelectorWithSwatches& getSelector() noexcept       { return selector; }
    GradientStopSelect& getStopSelect() noexcept             { return stopSelect; }
    juce::Button& getCloseButton() noexcept                  { return closeButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void selectStop (int index);
    void setStops (std::map<float, juce::Colour> stops);
    void announce();

    GradientBackground gradient;
    juce::TextButton closeButton { "X" };
    juce::ComboBox typeSelect;
    juce::Slider angleSlider { juce::Slider::LinearHorizontal, juce::Slider::TextBoxLeft };
    ColourSelectorWithSwatches selector;
    GradientStopSelect stopSelect { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GradientPanel)
};

} // namespace vantor
