#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantor
{

class MagicGUIBuilder;

/** The layout editor's list of the element types the builder makes ("View" first). A row is dragged
    as the layout text of a new, empty node of its type, which the tree editor's "View" rows and the
    built items insert where it is dropped. The list must stand inside a juce::DragAndDropContainer
    (the tool box) for its rows to be dragged. Message thread only.
*/
class Palette : public juce::Component
{
public:
    /** Lists the builder's types at once. */
    explicit Palette (MagicGUIBuilder& builder);
    ~Palette() override;

    /** Lists the builder's types again (after factories were registered or a layout was loaded). */
    void update();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The rows: one type name each. */
    class PaletteListModel : public juce::ListBoxModel
    {
    public:
        /** The layout text of a new, empty node of the type (an XML header line, then the empty
            element); empty for a name that is no type.
        */
        static juce::String describeType (const juce::String& typeName);

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;

        /** The description of the first of the rows (row 0 when there is none). */
        juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

        juce::StringArray names;
    };

    const PaletteListModel& getListModel() const noexcept   { return listModel; }

private:
    MagicGUIBuilder& builder;
    PaletteListModel listModel;
    juce::ListBox typeList { {}, &listModel };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Palette)
};

} // namespace vantor
