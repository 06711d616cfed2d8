// Measures the two embedded layouts as the program uses them: loading one into a GUI state with the
// engine's factories and look-and-feels registered, building its component tree and laying it out at
// the size its screen gives it, and then painting what was built.

#include <vantor_gui_magic/General/vantor_MagicGUIBuilder.h>

#include "BinaryData.h"
#include "EmbeddedTypefaces.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    void printSpread (const char* name, const char* what, int width, int height, std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        std::printf ("%-10s %-24s at %dx%d: median %.3f ms, min %.3f ms, max %.3f ms over %zu runs\n", name, what,
                     width, height, values[values.size() / 2], values.front(), values.back(), values.size());
    }

    void measure (const char* name, const char* layout, int width, int height, int runs)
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

        printSpread (name, "load + build + layout", width, height, building);
        printSpread (name, "first paint", width, height, painting);
    }
}

int main()
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // As the program does at start: the embedded face is the default typeface, so texts are drawn.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);

    measure ("magic_xml", BinaryData::magic_xml, 573, 398, 200);
    measure ("update_xml", BinaryData::update_xml, 274, 264, 200);
    return 0;
}
