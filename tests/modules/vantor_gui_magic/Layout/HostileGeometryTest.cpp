/*
 * Gives the layout engine huge, infinite and not-a-number values, then builds and paints the
 * result without a window. The tables of properties and numbers are combined by layoutWith into
 * XML, and buildAndPaint takes that through state, builder, layout and painting before it hands
 * every component to a check. Some tests check the bounds; others pass an empty check, and for
 * them getting through the build and the painting is the test.
 */
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace
{

/** Every number a layout can hand the engine's geometry, and the element that reads it. Boxes and
    rectangles are given as one number for every one of their values.
*/
struct NumericProperty
{
    const char* element;
    const char* name;
    // How many comma-separated values the property is given; 1 also serves the boxes, where a
    // single number applies to every edge.
    int repeat = 1;
};

// The first test loops over this table, so a new numeric property is covered by adding a row with
// an element that reads it.
const NumericProperty numericProperties[] {
    { "View", "margin" }, { "View", "padding" }, { "View", "border" }, { "View", "radius" },
    { "View", "caption-size" }, { "View", "backgroundimage-corner" }, { "View", "tabbed-removedistance" },
    { "View", "pos-x" }, { "View", "pos-y" }, { "View", "pos-width" }, { "View", "pos-height" },
    { "View", "width" }, { "View", "height" }, { "View", "min-width" }, { "View", "max-width" },
    { "View", "min-height" }, { "View", "max-height" }, { "View", "flex-grow" }, { "View", "flex-shrink" },
    { "View", "flex-order" },
    { "Label", "font-size" }, { "Label", "editbox-topleft", 2 }, { "Slider", "font-size" }, { "ImageButton", "font-size" },
    { "ToggleButton", "font-size" }, { "ToggleButton", "text_position", 4 }, { "ToggleButton", "foreimage_position", 4 }
};

// The whole numbers are 2^22, 2^23, 2^24 and 2^31 with both signs; 2147483648 is one more than an
// int holds, while its negative just fits. 1e308 fits a double but overflows a float.
const char* const hostileNumbers[] { "0", "4194304", "-4194304", "8388608", "-8388608", "16777216", "-16777216",
                                     "2147483648", "-2147483648", "1e308", "-1e308", "inf", "-inf", "nan" };

juce::String longCaption()
{
    // Pads the 31 characters to 400, which gives words that can wrap followed by a run of 369
    // letters without a break, far too wide for the 300-pixel parent.
    return juce::String ("Input gain of the left channel ").paddedRight ('W', 400);
}

// "inf" four times gives "inf,inf,inf,inf"; once gives the number without a comma.
juce::String repeated (const char* number, int times)
{
    juce::StringArray numbers;

    for (int i = 0; i < times; ++i)
        numbers.add (number);

    return numbers.joinIntoString (",");
}

/** The layout: a probe element carrying the property, with a caption, a decorated background and
    a labelled neighbour, inside a root view of the display mode; every element of the probe's type
    gets the same caption so their own texts are drawn too.
*/
juce::String layoutWith (const NumericProperty& property, const juce::String& value, const juce::String& caption,
                         const char* display)
{
    auto probe = juce::XmlElement (property.element);
    probe.setAttribute ("id", "probe");
    probe.setAttribute ("caption", caption);
    probe.setAttribute ("text", caption);
    probe.setAttribute ("background-color", "ff2040a0");
    probe.setAttribute ("border-color", "ffffffff");
    probe.setAttribute ("border", "2");
    // Set last, so that it replaces the border of 2 above when border is the property being
    // tested.
    probe.setAttribute (property.name, value);

    // Only a View is given a child; the other probes are widgets that draw the text themselves.
    if (juce::String (property.element) == "View")
    {
        auto* inner = probe.createNewChildElement ("Label");
        inner->setAttribute ("caption", caption);
        inner->setAttribute ("text", caption);
    }

    juce::XmlElement root ("magic");
    auto* view = root.createNewChildElement ("View");
    view->setAttribute ("display", display);
    // The parent element deletes its children, so it is given a copy on the heap and not the local
    // probe.
    view->addChildElement (new juce::XmlElement (probe));
    view->createNewChildElement ("TextButton")->setAttribute ("caption", caption);
    return root.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

/** Builds the layout into a 300 x 200 parent, paints all of it into an image and calls the check
    with every component of the built tree.
*/
void buildAndPaint (const juce::String& layout, const std::function<void (const juce::Component&)>& check)
{
    // The builder works on this state by reference, so the state is declared first and destroyed
    // last.
    vantor::MagicGUIState state;
    vantor::MagicGUIBuilder builder (state);
    // The factories have to be known before updateComponents creates the widgets, and the parent
    // needs its size before updateLayout divides it up.
    builder.registerJUCELookAndFeels();
    builder.registerJUCEFactories();
    state.setGuiValueTree (layout.toRawUTF8());

    juce::Component parent;
    parent.setSize (300, 200);
    builder.setParent (&parent);
    builder.updateComponents();
    builder.updateLayout();

    juce::Image image (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
    {
        juce::Graphics g (image);
        // Paints the children too, straight into the image, so no display is needed.
        parent.paintEntireComponent (g, true);
    }

    // A std::function captured by reference, because the lambda has to call itself.
    std::function<void (const juce::Component&)> visit = [&] (const juce::Component& component)
    {
        check (component);

        for (const auto* child : component.getChildren())
            visit (*child);
    };

    // Starts at the parent, so the check sees that one as well as the built components.
    visit (parent);
}

/** True when the rectangle lies inside the range the engine promises for its geometry (2^16
    pixels for any one number), with room for the sums of a few (an item's position plus its size).
*/
bool withinGeometryRange (juce::Rectangle<int> bounds)
{
    // 2^18 is 262144, four times the promised 65536: a position plus a size of 65536 each gives
    // 131072 and passes, while an unlimited 4194304 fails.
    constexpr auto limit = double (1 << 18);

    for (const auto value : { bounds.getX(), bounds.getY(), bounds.getRight(), bounds.getBottom() })
        if (std::abs ((double) value) > limit)
            return false;

    return true;
}

} // namespace

TEST (HostileGeometryTest, EveryNumericPropertyAtHostileValuesPaintsAndStaysInRange)
{
    for (const auto& property : numericProperties)
    {
        for (const auto* number : hostileNumbers)
        {
            for (const auto& caption : { juce::String ("x"), longCaption() })
            {
                // Both displays are needed, since the flex values matter in a flexbox and the pos
                // values in a contents view. With 27 properties, 14 numbers and 2 captions this
                // makes 1512 layouts.
                for (const auto* display : { "flexbox", "contents" })
                {
                    const auto layout = layoutWith (property, repeated (number, property.repeat), caption, display);
                    SCOPED_TRACE (layout.substring (0, 400).toStdString());

                    buildAndPaint (layout, [] (const juce::Component& component)
                    {
                        EXPECT_TRUE (withinGeometryRange (component.getBounds())) << component.getBounds().toString();
                    });
                }
            }
        }
    }
}

TEST (HostileGeometryTest, BoxesOfHostileEdgesPaintTogether)
{
    // The numbers summed: a huge margin and the opposite padding move the client back over the box.
    for (const auto* number : hostileNumbers)
    {
        for (const auto& caption : { juce::String ("x"), longCaption() })
        {
            // Works on the text: "-inf" becomes "inf", and "0" and "nan" become "-0" and "-nan".
            const auto negated = juce::String (number).startsWith ("-") ? juce::String (number).substring (1)
                                                                       : "-" + juce::String (number);
            juce::XmlElement root ("magic");
            auto* view = root.createNewChildElement ("View")->createNewChildElement ("View");
            view->setAttribute ("caption", caption);
            view->setAttribute ("margin", number);
            view->setAttribute ("padding", negated);
            view->setAttribute ("radius", number);
            view->setAttribute ("caption-size", negated);
            view->setAttribute ("background-color", "ff2040a0");

            for (const auto* placement : { "centred-top", "centred-bottom", "centred-left", "centred-right", "centred" })
            {
                // Overwrites the placement of the previous round; the rest of the XML is reused.
                view->setAttribute ("caption-placement", placement);
                const auto layout = root.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
                SCOPED_TRACE (layout.substring (0, 400).toStdString());
                buildAndPaint (layout, [] (const juce::Component&) {});
            }
        }
    }
}

TEST (HostileGeometryTest, TheReportedLayoutPaints)
{
    const auto* layout = R"(<magic><View caption="x" margin="16777216" padding="-16777216"/></magic>)";
    // Pins the text to its exact length, so an accidental change to the string is noticed.
    ASSERT_EQ (std::strlen (layout), 72u);

    int components = 0;
    buildAndPaint (layout, [&components] (const juce::Component&) { ++components; });
    // The parent itself counts as one, so more than one means the layout was accepted and
    // something was built from it.
    EXPECT_GT (components, 1);
}

TEST (HostileGeometryTest, CaptionAreasStayInsideTheirComponent)
{
    juce::XmlElement root ("magic");
    auto* view = root.createNewChildElement ("View")->createNewChildElement ("View");
    view->setAttribute ("id", "probe");
    view->setAttribute ("caption", "Gain");
    // The margin alone exceeds the 300 x 200 parent, and the negative padding reaches out again by
    // 3000 - 1000 = 2000 pixels on each side, so an unlimited client area would lie far outside
    // the item.
    view->setAttribute ("margin", "1000");
    view->setAttribute ("padding", "-3000");

    for (const auto* placement : { "centred-top", "centred-bottom", "centred-left", "centred-right" })
    {
        SCOPED_TRACE (placement);
        view->setAttribute ("caption-placement", placement);

        // A new state and builder for each placement. No factories are registered, as the layout
        // consists of Views only.
        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder (state);
        state.setGuiValueTree (root.toString().toRawUTF8());
        juce::Component parent;
        parent.setSize (300, 200);
        builder.setParent (&parent);
        builder.updateComponents();
        builder.updateLayout();

        auto* item = builder.findGuiItemWithId ("probe");
        ASSERT_NE (item, nullptr);
        // The item's local bounds go in, so the caption area comes back in the same coordinates
        // and can be compared with them directly.
        const auto caption = item->getDecorator().getClientBounds (item->getLocalBounds()).caption;
        EXPECT_TRUE (item->getLocalBounds().contains (caption)) << caption.toString();
    }
}
