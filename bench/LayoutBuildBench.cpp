// Measures the two embedded layouts as the program uses them: loading one into a GUI state with the
// engine's factories and look-and-feels registered, building its component tree and laying it out at
// the size its screen gives it, and then painting what was built. Then measures each shape of layout
// at 1, 4 and 16 times its size, the largest at the loader's bounds, and prints the time per element
// (the figures the loader's class comment states). An argument names the one shape to measure.

#include <vantor_gui_magic/Core/vantor_LayoutText.h>
#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>

#include "BinaryData.h"
#include "EmbeddedTypefaces.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** Prints the median, least and largest of the values; returns the median. */
    double printSpread (const char* name, const char* what, int width, int height, std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        std::printf ("%-16s %-24s at %dx%d: median %.3f ms, min %.3f ms, max %.3f ms over %zu runs\n", name, what,
                     width, height, values[values.size() / 2], values.front(), values.back(), values.size());
        return values[values.size() / 2];
    }

    struct Figures
    {
        double building = 0.0, painting = 0.0;
    };

    /** Median figures of loading, building and laying out a layout, then of painting it whole. */
    Figures measure (const char* name, const char* layout, int width, int height, int runs)
    {
        std::vector<double> building, painting;

        for (int i = 0; i < runs; ++i)
        {
            const auto buildStart = Clock::now();

            vantor::MagicGUIState state;
            vantor::MagicGUIBuilder builder (state);
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);

            juce::Component parent;
            parent.setSize (width, height);
            builder.createGUI (parent);
            builder.updateLayout();

            building.push_back (millisecondsSince (buildStart));

            const auto paintStart = Clock::now();
            juce::Image frame (juce::Image::ARGB, width, height, true);
            juce::Graphics g (frame);
            parent.paintEntireComponent (g, false);
            painting.push_back (millisecondsSince (paintStart));
        }

        return { printSpread (name, "load + build + layout", width, height, building),
                 printSpread (name, "first paint", width, height, painting) };
    }

    using Limits = vantor::LayoutText;

    const juce::String recursiveStyle { R"(<Styles selected="s"><Style name="s"><Classes>)"
                                        R"(<deep border="1" padding="1" margin="1" radius="3" background-color="ff202020" caption-color="ffe0e0e0" recursive="1"/>)"
                                        R"(</Classes></Style></Styles>)" };

    /** One chain of views nested as deep as a layout may go under the root view, each view with a
        recursive class, a caption and a label: twice (maxDepth - 3) elements. */
    juce::String deepChain (int chain)
    {
        juce::MemoryOutputStream views;

        for (int level = 3; level < Limits::maxDepth; ++level)
            views << R"(<View class="deep" caption="chain )" << chain << " level " << level << R"(" flex-direction=")"
                  << (level % 2 == 0 ? "row" : "column") << R"("><Label text="x"/>)";

        for (int level = 3; level < Limits::maxDepth; ++level)
            views << "</View>";

        return views.toString();
    }

    /** Deep chains side by side, about the given number of elements in all. */
    juce::String deepLayout (int elements)
    {
        juce::MemoryOutputStream chains;

        for (int chain = 0; chain < juce::jmax (1, elements / (2 * (Limits::maxDepth - 3))); ++chain)
            chains << deepChain (chain);

        return "<magic>" + recursiveStyle + "<View>" + chains.toString() + "</View></magic>";
    }

    /** The position attributes of a child in the given cell of a square grid of the given columns. */
    juce::String cellPosition (int index, int columns)
    {
        const auto size = juce::String (100.0 / columns) + "%";
        return R"( pos-x=")" + juce::String (100.0 * (index % columns) / columns) + R"(%" pos-y=")"
               + juce::String (100.0 * (index / columns) / columns) + R"(%" pos-width=")" + size
               + R"(" pos-height=")" + size + "\"";
    }

    int gridColumnsFor (int cells)
    {
        return (int) std::ceil (std::sqrt ((double) cells));
    }

    /** One view of the given display holding the given number of captioned labels; placed, each in
        a cell of a grid, as a "contents" layout places them. */
    juce::String wideLayout (int children, const char* display, bool placed = false)
    {
        juce::MemoryOutputStream labels;
        const auto columns = gridColumnsFor (children);

        for (int i = 0; i < children; ++i)
            labels << "<Label" << (placed ? cellPosition (i, columns) : juce::String()) << R"( class="deep" caption="c)" << i
                   << R"(" tab-caption="t)" << i << R"(" text="label )" << i << R"("/>)";

        return "<magic>" + recursiveStyle + R"(<View display=")" + display + R"(">)" + labels.toString() + "</View></magic>";
    }

    /** A chain of `views` nested views of the given display, each holding labels, about the given
        number of elements in all. Placed, each view's children stand in the cells of a grid (the
        next view in the last cell), as a "contents" layout places them; else each fills its view. */
    juce::String nestedLayout (int elements, int views, const char* display, bool placed = false)
    {
        const int perView = juce::jmin (Limits::maxChildren - 1, (elements - 8) / views - 1);
        const auto columns = gridColumnsFor (perView + 1);
        const auto cell = [&] (int index) { return placed ? cellPosition (index, columns) : juce::String(); };

        juce::MemoryOutputStream body;

        for (int v = 0; v < views; ++v)
        {
            body << "<View" << (v > 0 ? cell (perView) : juce::String()) << R"( class="deep" display=")" << display
                 << R"(" caption="v)" << v << R"(" tab-caption="v)" << v << R"(">)";

            for (int i = 0; i < perView; ++i)
                body << "<Label" << cell (i) << R"( tab-caption="t)" << i << R"(" text="l)" << i << R"("/>)";
        }

        for (int v = 0; v < views; ++v)
            body << "</View>";

        return "<magic>" + recursiveStyle + "<View>" + body.toString() + "</View></magic>";
    }

    /** Labels whose captions and texts are the longest values an attribute may have, as many as
        the whole text may hold. */
    juce::String longestTextsLayout (int labels)
    {
        const auto longest = juce::String::repeatedString ("W ", Limits::maxAttributeBytes / 2 - 8);
        juce::String body;

        for (int i = 0; i < labels; ++i)
            body << R"(<Label caption=")" << longest << R"(" text=")" << longest << R"("/>)";

        return "<magic><View>" + body + "</View></magic>";
    }

    /** Measures a layout the bounds must accept; its whole cost (median), or -1 when refused. */
    double measureBound (const juce::String& name, const juce::String& layout)
    {
        const auto text = layout.toStdString();
        const auto extent = Limits::measure (juce::ValueTree::fromXml (text));

        if (Limits::parse (text.data(), text.size()) == nullptr)
        {
            std::printf ("%-22s %7zu bytes: REFUSED\n", name.toRawUTF8(), text.size());
            return -1.0;
        }

        const auto figures = measure (name.toRawUTF8(), text.c_str(), 800, 600, 3);
        const auto total = figures.building + figures.painting;
        // Building grows with the elements; painting with the area painted, which for children that
        // share their view's area stays the same however many there are.
        std::printf ("%-22s %7zu bytes, %5d elements, depth %2d, widest %4d: %.1f ms in all, %.1f us per element"
                     " (building %.1f us per element, painting %.1f ms)\n",
                     name.toRawUTF8(), text.size(), extent.nodes, extent.depth, extent.widestNode, total,
                     1000.0 * total / extent.nodes, 1000.0 * figures.building / extent.nodes, figures.painting);
        return total;
    }
}

int main (int argc, char** argv)
{
    // Arguments name the shapes to measure, in the bench's order (all of them when none is named).
    juce::StringArray only;

    for (int i = 1; i < argc; ++i)
        only.add (argv[i]);

    const auto wanted = [&only] (const juce::String& name) { return only.isEmpty() || only.contains (name); };

    const juce::ScopedJuceInitialiser_GUI juce;

    // As the program does at start: the embedded face is the default typeface, so texts are drawn.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);

    if (only.isEmpty())
    {
        measure ("magic_xml", BinaryData::magic_xml, 573, 398, 200);
        measure ("update_xml", BinaryData::update_xml, 274, 264, 200);
    }

    // Each shape at 1, 4 and 16 times its size; the largest is at the loader's bounds.
    using Shape = std::function<juce::String (int scale)>;
    const std::vector<std::pair<const char*, Shape>> shapes {
        { "deep",          [] (int scale) { return deepLayout (scale * Limits::maxElements / 16); } },
        { "wide flexbox",  [] (int scale) { return wideLayout (scale * Limits::maxChildren / 16, "flexbox"); } },
        { "wide tabs",     [] (int scale) { return wideLayout (scale * Limits::maxChildren / 16, "tabbed"); } },
        { "wide contents", [] (int scale) { return wideLayout (scale * Limits::maxChildren / 16, "contents", true); } },
        { "nested tabs",   [] (int scale) { return nestedLayout (scale * Limits::maxElements / 16, 16, "tabbed"); } },
        { "nested flexbox",[] (int scale) { return nestedLayout (scale * Limits::maxElements / 16, 16, "flexbox"); } },
        { "contents",      [] (int scale) { return nestedLayout (scale * Limits::maxElements / 16, 16, "contents", true); } },
    };

    // Children that all fill their view, as "contents" does when they name no place: every one is
    // painted over the whole view, so painting costs the elements times the area, whatever the engine does.
    const std::vector<std::pair<const char*, Shape>> overdrawn {
        { "stacked wide contents", [] (int scale) { return wideLayout (scale * Limits::maxChildren / 16, "contents"); } },
        { "stacked contents", [] (int scale) { return nestedLayout (scale * Limits::maxElements / 16, 16, "contents"); } },
    };

    double costliest = 0.0;
    juce::String costliestName;

    for (const auto& [shape, layoutOf] : shapes)
    {
        for (const auto scale : { 1, 4, 16 })
        {
            const auto name = juce::String (shape) + " " + juce::String (scale) + "x";

            if (! wanted (name))
                continue;

            const auto total = measureBound (name, layoutOf (scale));

            if (total > costliest)
            {
                costliest = total;
                costliestName = name;
            }
        }
    }

    for (const auto& [shape, layoutOf] : overdrawn)
    {
        for (const auto scale : { 1, 4, 16 })
        {
            const auto name = juce::String (shape) + " " + juce::String (scale) + "x";

            if (wanted (name))
                measureBound (name, layoutOf (scale));
        }
    }

    for (const auto& [name, layout] : { std::pair<const char*, juce::String> { "longest texts 1", longestTextsLayout (1) },
                                        { "longest texts all", longestTextsLayout (Limits::maxTextBytes / (2 * Limits::maxAttributeBytes) - 1) } })
    {
        if (! wanted (name))
            continue;

        const auto total = measureBound (name, layout);

        if (total > costliest)
        {
            costliest = total;
            costliestName = name;
        }
    }

    std::printf ("costliest accepted layout (stacked contents aside): %s, %.1f ms to load, build, lay out and paint (goal: under 250 ms)\n",
                 costliestName.toRawUTF8(), costliest);
    return 0;
}
