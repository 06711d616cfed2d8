/*
 * Swaps the stock editor outline for an image scaled to the given width and height, ignoring its
 * proportions.
 */
#include "MyLabelLookAndFeel.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

void MyLabelLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.drawImage (vantor::Resources::getImage ("editorbackground_png"),
                 juce::Rectangle<int> (width, height).toFloat());
}
