// Measures the two embedded layouts as the program uses them: loading one into a GUI state with the
// engine's factories and look-and-feels registered, building its component tree and laying it out at
// the size its screen gives it, and then painting what was built. Then measures each shape of layout
// at 1, 4 and 16 times its size, the largest at the loader's bounds, and prints the time per element
// (the figures the loader's class comment states), and for the media-range shape the time of one
// pixel of a resize. An argument names the one shape to measure.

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

    /** A layout loaded into a GUI state with the engine's factories and look-and-feels registered,
        built into a parent of the given size and laid out there. */
    struct BuiltLayout
    {
        BuiltLayout (const char* layout, int width, int height)
        {
            builder.registerJUCELookAndFeels();
            builder.registerJUCEFactories();
            state.setGuiValueTree (layout);

            parent.setSize (width, height);
            builder.createGUI (parent);
            builder.updateLayout();
        }

        vantor::MagicGUIState state;
        vantor::MagicGUIBuilder builder { state };
        juce::Component parent;
    };

    /** Median figures of loading, building and laying out a layout, then of painting it whole. */
    Figures measure (const char* name, const char* layout, int width, int height, int runs)
    {
        std::vector<double> building, painting;

        for (int i = 0; i < runs; ++i)
        {
            const auto buildStart = Clock::now();
            BuiltLayout built (layout, width, height);
            building.push_back (millisecondsSince (buildStart));

            const auto paintStart = Clock::now();
            juce::Image frame (juce::Image::ARGB, width, height, true);
            juce::Graphics g (frame);
            built.parent.paintEntireComponent (g, false);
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

    /** Classes r0 .. r(count - 1), each recursive with a border, a padding and a caption colour. */
    juce::String recursiveClasses (int count)
    {
        juce::MemoryOutputStream classes;

        for (int i = 0; i < count; ++i)
            classes << "<r" << i << R"( border=")" << (i % 4) << R"(" padding=")" << (i % 3)
                    << R"(" caption-color="ff)" << juce::String::toHexString (0x101010 * (i % 16)).paddedLeft ('0', 6)
                    << R"(" recursive="1"/>)";

        return classes.toString();
    }

    /** One chain of views nested as deep as a layout may go, each naming the same `classes`
        recursive classes (or, rotated, the same ones starting one further on at each level), the
        labels shared out among the levels: about the given number of elements in all. */
    juce::String recursiveClassesLayout (int elements, int classes, bool rotated)
    {
        // Below the root "magic": the style's four nodes and its classes, the root view and the levels.
        const int levels = Limits::maxDepth - 3;
        const int labelsPerLevel = juce::jmax (1, (elements - classes - levels - 6) / levels);
        juce::MemoryOutputStream body;

        for (int level = 0; level < levels; ++level)
        {
            juce::StringArray names;

            for (int i = 0; i < classes; ++i)
                names.add ("r" + juce::String ((i + (rotated ? level : 0)) % classes));

            body << R"(<View class=")" << names.joinIntoString (" ") << R"(" caption="level )" << level
                 << R"(" flex-direction=")" << (level % 2 == 0 ? "row" : "column") << R"(">)";

            for (int i = 0; i < labelsPerLevel; ++i)
                body << R"(<Label text="l)" << i << R"("/>)";
        }

        for (int level = 0; level < levels; ++level)
            body << "</View>";

        return "<magic><Styles><Style><Classes>" + recursiveClasses (classes) + "</Classes></Style></Styles><View>"
               + body.toString() + "</View></magic>";
    }

    /** Chains of views nested as deep as a layout may go, the view at each level naming a class
        of its own, each class recursive with 1 000 properties that no other class sets, and a
        label at each level: what is handed down grows at every level. */
    juce::String manyPropertiesLayout()
    {
        const int levels = Limits::maxDepth - 3;
        juce::MemoryOutputStream classes, chains;

        for (int level = 0; level < levels; ++level)
        {
            classes << "<c" << level << R"( recursive="1")";

            for (int i = 0; i < 1000; ++i)
                classes << " p" << level << "-" << i << R"(="1")";

            classes << "/>";
        }

        const auto chainCount = (Limits::maxElements - levels - 8) / (2 * levels);

        for (int chain = 0; chain < chainCount; ++chain)
        {
            for (int level = 0; level < levels; ++level)
                chains << R"(<View class="c)" << level << R"("><Label text="x"/>)";

            for (int level = 0; level < levels; ++level)
                chains << "</View>";
        }

        return "<magic><Styles><Style><Classes>" + classes.toString() + "</Classes></Style></Styles><View>"
               + chains.toString() + "</View></magic>";
    }

    /** The first width at which the media classes apply. */
    constexpr int mediaStart = 300;

    /** Classes m0 .. m(classes - 1), m<i> in force at the width mediaStart + i only, and rows of labels,
        each label naming one of the classes in turn: about the given number of elements in all. */
    juce::String mediaRangesLayout (int elements, int classes)
    {
        constexpr int perRow = 512;
        juce::MemoryOutputStream styles, rows;

        for (int i = 0; i < classes; ++i)
            styles << "<m" << i << R"( border="2" background-color="ff303030"><media min-width=")" << (mediaStart + i)
                   << R"(" max-width=")" << (mediaStart + i + 1) << R"("/></m)" << i << ">";

        // Below the root "magic": the style's four nodes, each class with its media node, the root
        // view and the rows.
        const auto rest = elements - 2 * classes - 6;
        const auto labels = juce::jmax (1, rest - (rest + perRow) / (perRow + 1));

        for (int i = 0; i < labels; ++i)
        {
            if (i % perRow == 0)
                rows << (i > 0 ? "</View>" : "") << R"(<View flex-wrap="wrap">)";

            rows << R"(<Label class="m)" << (i % classes) << R"(" text="l)" << i << R"("/>)";
        }

        return "<magic><Styles><Style><Classes>" + styles.toString() + R"(</Classes></Style></Styles><View flex-direction="column">)"
               + rows.toString() + "</View></View></magic>";
    }

    /** The time of one resize by a pixel, each crossing a media range: the median over a sweep. */
    double measurePixelResizes (const juce::String& name, const juce::String& layout, int fromWidth, int steps)
    {
        BuiltLayout built (layout.toRawUTF8(), fromWidth, 600);
        std::vector<double> times;

        for (int step = 1; step <= steps; ++step)
        {
            const auto start = Clock::now();
            built.parent.setSize (fromWidth + step, 600);
            built.builder.updateLayout();
            times.push_back (millisecondsSince (start));
        }

        const auto median = printSpread (name.toRawUTF8(), "resize by 1 px", fromWidth, 600, times);
        std::printf ("%-22s one pixel of a resize: %.2f ms (goal: under 16 ms, a frame at 60 Hz)\n", name.toRawUTF8(), median);
        return median;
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
        // Views nested to the bound, each naming up to 1 000 recursive classes, in one order or in
        // another at each level; and up to 1 000 classes with a 1-pixel media range each.
        { "recursive classes",         [] (int scale) { return recursiveClassesLayout (scale * Limits::maxElements / 16, scale * 1000 / 16, false); } },
        { "recursive classes rotated", [] (int scale) { return recursiveClassesLayout (scale * Limits::maxElements / 16, scale * 1000 / 16, true); } },
        { "media ranges",              [] (int scale) { return mediaRangesLayout (scale * Limits::maxElements / 16, scale * 1000 / 16); } },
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

    // A resize sweeping across the media ranges: every pixel turns one class off and the next on,
    // and restyles the items naming them. Beside it the same resize beyond every range, which only
    // lays the items out again.
    for (const auto scale : { 1, 4, 16 })
    {
        const auto name = "media ranges " + juce::String (scale) + "x resize";
        const auto classes = scale * 1000 / 16;

        if (wanted (name))
        {
            const auto layout = mediaRangesLayout (scale * Limits::maxElements / 16, classes);
            measurePixelResizes (name, layout, mediaStart + 10, 40);
            measurePixelResizes (name + " beyond", layout, mediaStart + classes + 10, 40);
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
                                        { "longest texts all", longestTextsLayout (Limits::maxTextBytes / (2 * Limits::maxAttributeBytes) - 1) },
                                        { "recursive classes of many properties", manyPropertiesLayout() } })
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
