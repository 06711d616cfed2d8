/*
 * Shows the builder's factory names in a list box and draws each as a rounded, draggable row. The
 * rows are a copy: update fetches the names into the model and then tells the list box. A drag
 * carries the XML that describeType makes from the name of the row.
 */
#include "vantor_Palette.h"

#include "vantor_ToolBoxColours.h"
#include "../Builder/vantor_MagicGUIBuilder.h"

namespace vantor
{

Palette::Palette (MagicGUIBuilder& builderToUse)
    : builder (builderToUse)
{
    addAndMakeVisible (typeList);
    update();
}

Palette::~Palette()
{
    typeList.setModel (nullptr);
}

void Palette::update()
{
    // The names must be in place first, because updateContent asks the model for its number of
    // rows.
    listModel.names = builder.getFactoryNames();
    typeList.updateContent();
}

void Palette::paint (juce::Graphics& g)
{
    g.fillAll (ToolBoxColours::background);
}

void Palette::resized()
{
    typeList.setBounds (getLocalBounds());
}

//==============================================================================
juce::String Palette::PaletteListModel::describeType (const juce::String& typeName)
{
    // The name becomes the XML tag, so one that XML does not allow, the empty name included, gives
    // an empty text before any tree is made.
    if (! juce::XmlElement::isValidXmlName (typeName))
        return {};

    if (const auto xml = juce::ValueTree (typeName).createXml())
        return xml->toString();

    return {};
}

int Palette::PaletteListModel::getNumRows()
{
    return names.size();
}

void Palette::PaletteListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A row of 100 by 22 gets a frame of 98 by 20 and a corner of 10, so the text starts at 10 and
    // is 80 wide. The jmax calls keep tiny rows from giving negative sizes.
    const auto frame = juce::Rectangle<float> (1.0f, 1.0f, static_cast<float> (juce::jmax (0, width - 2)),
                                               static_cast<float> (juce::jmax (0, height - 2)));
    const auto corner = frame.getHeight() / 2.0f;

    g.fillAll (ToolBoxColours::background);

    if (selected)
    {
        g.setColour (ToolBoxColours::selection.withAlpha (static_cast<juce::uint8> (0x80)));
        g.fillRoundedRectangle (frame, corner);
    }

    g.setColour (ToolBoxColours::outline);
    g.drawRoundedRectangle (frame, corner, 1.0f);

    const auto textArea = juce::Rectangle<int> (juce::roundToInt (corner), 0,
                                                juce::jmax (0, juce::roundToInt (static_cast<float> (width) - 2.0f * corner)), height);

    g.setColour (ToolBoxColours::text);
    g.drawFittedText (names[row], textArea, juce::Justification::centredLeft, 1);

    g.setColour (ToolBoxColours::dimmedText);
    g.drawFittedText (juce::translate ("drag me"), textArea, juce::Justification::centredRight, 1);
}

juce::var Palette::PaletteListModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    // An index outside the list reads as an empty name, for which describeType gives an empty
    // text.
    const auto row = rows.isEmpty() ? 0 : rows[0];
    return describeType (names[row]);
}

} // namespace vantor
