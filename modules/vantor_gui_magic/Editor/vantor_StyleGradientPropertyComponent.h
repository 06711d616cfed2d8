#pragma once

#include "vantor_GradientPanel.h"
#include "vantor_MouseLambdas.h"
#include "vantor_OwnedModalWindows.h"
#include "vantor_StylePropertyComponent.h"

namespace vantor
{

/** A style property row for a gradient ("background-gradient" and the gradient properties of items).
    The value in force shows as text, which may be typed; a press on it opens a call-out panel on a
    copy of the gradient (type, angle, stops, colours), and each edit there is written as the
    gradient's text, all eight hexadecimal digits of every stop kept.

    Opening the panel writes nothing. The panel hands its gradient back only while the row exists:
    a row deleted while its panel is open is never touched. Message thread only.
*/
class StyleGradientPropertyComponent : public StylePropertyComponent
{
public:
    using GradientPanel = vantor::GradientPanel;

    StyleGradientPropertyComponent (MagicGUIBuilder& builder, const juce::Identifier& property, const juce::ValueTree& node);
    ~StyleGradientPropertyComponent() override;

    /** Shows the value in force as text and reads the gradient from it, without writing. */
    void refresh() override;

    /** A panel on a copy of the gradient in force whose edits are written into the node while this
        row exists, together one undo step.
    */
    std::unique_ptr<GradientPanel> createGradientPanel();

    /** Opens a panel from createGradientPanel in a call-out box at the row, on the desktop. */
    void showGradientPanel();

    /** The gradient the text in force describes. */
    const GradientBackground& getGradient() const noexcept  { return gradient; }

    /** The open panel, or null. */
    GradientPanel* getGradientPanel() const noexcept        { return gradientPanel.getComponent(); }

    juce::Label& getLabel() noexcept                        { return *label; }

private:
    void gradientEdited (const GradientBackground& edited);

    juce::Label* label = nullptr;
    MouseLambdas mouseEvents;
    juce::Component::SafePointer<GradientPanel> gradientPanel;
    GradientBackground gradient;

    // The gradient panel's call-out is the row's own and goes with it.
    OwnedModalWindows callOuts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleGradientPropertyComponent)
};

} // namespace vantor
