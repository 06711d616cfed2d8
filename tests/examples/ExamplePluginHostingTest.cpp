// The example plug-in, as its VST3 and as its LV2, in a host made with JUCE's own plug-in hosting,
// in this process, as a plug-in developer's host would load it: found and made by the format
// manager, fed audio blocks, its editor opened in a window of the host (with the layout editor's
// tool box beside it, a window the plug-in's own JUCE puts on the desktop), a node selected and its
// caption changed in the tool box with real X input, the editor closed and opened again (showing
// the edit), and its state saved and restored into a new instance. The host has a JUCE of its own
// and exports its symbols, as hosts that load gmodule do: a plug-in whose JUCE were visible would
// bind to it. Like most hosts that are not JUCE applications it keeps Xlib's default error handler,
// so any X error either JUCE causes ends the test: on a server where no window manager ever ran
// (Xvfb here) JUCE once named every window's WM_PROTOCOLS property by an atom that did not exist.
// The pictures hosted-editor.png (the VST3's editor and its tool box) and hosted-editor-edited.png
// (after the edit), and their -lv2 twins, go to test-output/plugin. Needs the plug-in that the test
// ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints builds, and a display.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "../modules/vantor_gui_magic/ScreenGrab.h"
#include "../support/DisplayWindows.h"
#include "../support/MessagePump.h"
#include "ToolBoxLayout.h"
#include "XInput.h"

#include <X11/keysym.h>

#include <cmath>
#include <optional>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void savePicture (const juce::Image& picture, const juce::String& name)
    {
        const auto folder = juce::File (VRX50_OUTPUT_DIR).getChildFile ("plugin");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    /** Makes the gesture and waits, pumping the host's messages, until the screen area shows other
        pixels than before it; false when it still shows the same after a generous bound.
    */
    template <typename Gesture>
    bool gestureShows (juce::Rectangle<int> area, Gesture&& gesture)
    {
        const auto before = ScreenGrab::grab (area);
        gesture();
        return pumpUntil ([&] { return ! ScreenGrab::samePixels (ScreenGrab::grab (area), before); }, 30000);
    }

    /** What the area shows once it has kept the same pixels for half a second, pumping the host's
        messages meanwhile (a VST3 draws only when its host runs its loop).
    */
    juce::Image settledPicture (juce::Rectangle<int> area)
    {
        auto last = ScreenGrab::grab (area);
        auto since = juce::Time::getMillisecondCounter();

        EXPECT_TRUE (pumpUntil ([&]
        {
            auto next = ScreenGrab::grab (area);

            if (! ScreenGrab::samePixels (next, last))
            {
                last = next;
                since = juce::Time::getMillisecondCounter();
            }

            return juce::Time::getMillisecondCounter() - since >= 500;
        }, 30000)) << "the screen kept changing";

        return last;
    }

    /** The caption strip above the example's gain knob: its controls take the lower 2/5 of the
        editor, the knob the left third of them, with a margin of 4.
    */
    juce::Rectangle<int> captionOfGain (juce::Rectangle<int> editor)
    {
        return { editor.getX() + 4, editor.getY() + editor.getHeight() * 3 / 5 + 4, editor.getWidth() / 3 - 8, 20 };
    }

    /** A stereo block of a 1 kHz sine at half scale, continuing from the given sample. */
    juce::AudioBuffer<float> sineBlock (int firstSample)
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0
                                                                      * (firstSample + i) / sampleRate));

        return block;
    }

    /** The largest absolute sample the plug-in puts out for a few sine blocks. */
    float peakOfProcessedSine (juce::AudioPluginInstance& plugin)
    {
        float peak = 0.0f;
        juce::MidiBuffer midi;

        for (int block = 0; block < 16; ++block)
        {
            auto buffer = sineBlock (block * blockSize);
            plugin.processBlock (buffer, midi);
            peak = juce::jmax (peak, buffer.getMagnitude (0, blockSize));
        }

        return peak;
    }

    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* parameter : plugin.getParameters())
            if (parameter->getName (64) == name)
                return parameter;

        return nullptr;
    }

    /** A window of the host holding the plug-in's editor, as a host shows it. */
    class HostWindow : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (juce::AudioProcessorEditor* editor)
            : juce::DocumentWindow ("host", juce::Colours::darkgrey, 0)
        {
            setUsingNativeTitleBar (false);
            setContentOwned (editor, true);
            setTopLeftPosition (420, 120);
            setVisible (true);
        }
    };

    /** One of the example's formats as a host finds it. */
    struct HostedFormat
    {
        const char* name;
        juce::AudioPluginFormat* (*make)();
        const char* bundle;

        /** What the format's findAllTypesForFile takes: the bundle itself, or the URI of the plug-in
            in it once the bundle's folder has been searched. */
        const char* identifier;

        /** The name in test-output/plugin of the pictures of the hosted editor: as it opened, and
            after the edit ("-edited").
        */
        const char* pictureStem;

        friend std::ostream& operator<< (std::ostream& out, const HostedFormat& format) { return out << format.name; }
    };

    const HostedFormat hostedFormats[]
    {
        { "VST3", [] () -> juce::AudioPluginFormat* { return new juce::VST3PluginFormat(); }, EXAMPLE_PLUGIN_VST3, EXAMPLE_PLUGIN_VST3,    "hosted-editor" },
        { "LV2",  [] () -> juce::AudioPluginFormat* { return new juce::LV2PluginFormat(); },  EXAMPLE_PLUGIN_LV2,  EXAMPLE_PLUGIN_LV2_URI, "hosted-editor-lv2" },
    };

    class ExamplePluginHost : public ::testing::TestWithParam<HostedFormat>
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            ASSERT_TRUE (windows.isOpen());
            const auto& hosted = GetParam();
            const juce::File bundle (hosted.bundle);
            ASSERT_TRUE (bundle.isDirectory()) << hosted.bundle << " was not built";
            formats.addFormat (hosted.make());
            auto& format = *formats.getFormat (0);
            format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false);

            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, hosted.identifier);
            ASSERT_EQ (found.size(), 1);
            description = *found[0];
            EXPECT_EQ (description.name, "Vantor Example");
        }

        std::unique_ptr<juce::AudioPluginInstance> makeInstance()
        {
            juce::String error;
            auto instance = formats.createPluginInstance (description, sampleRate, blockSize, error);
            EXPECT_NE (instance, nullptr) << error;

            if (instance != nullptr)
                instance->prepareToPlay (sampleRate, blockSize);

            return instance;
        }

        /** Opens the plug-in's editor in a window of the host and waits for its tool box. */
        std::unique_ptr<HostWindow> openEditor (juce::AudioPluginInstance& plugin)
        {
            auto* editor = plugin.createEditorIfNeeded();
            EXPECT_NE (editor, nullptr);

            if (editor == nullptr)
                return nullptr;

            auto window = std::make_unique<HostWindow> (editor);
            EXPECT_TRUE (pumpUntil ([this] { return windows.findTopLevel (ToolBoxLayout::title).has_value(); }, 30000))
                << "the editor opened no tool box";
            return window;
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        const DisplayWindows windows { juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) };
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
    };
}

TEST_P (ExamplePluginHost, LoadsRunsAudioEditsItsLayoutInTheToolBoxReopensTheEditorAndRestoresItsState)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    // Clean at unity gain the sine passes as it is; at a quarter of the range (0 to 2) it is halved.
    EXPECT_NEAR (peakOfProcessedSine (*plugin), 0.5f, 0.01f);
    auto* gain = parameterNamed (*plugin, "Gain");
    ASSERT_NE (gain, nullptr);
    gain->setValueNotifyingHost (0.25f);
    EXPECT_NEAR (peakOfProcessedSine (*plugin), 0.25f, 0.01f);

    XInput input;
    ASSERT_TRUE (input.isOpen());
    juce::Image captionEdited;

    {
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);

        // The tool box docks on the editor's left.
        const auto editorX = window->getContentComponent()->getScreenX();
        EXPECT_TRUE (pumpUntil ([&] { return windows.findTopLevel (ToolBoxLayout::title).value_or (juce::Rectangle<int>()).getRight() == editorX; },
                                30000));
        const auto toolBox = windows.findTopLevel (ToolBoxLayout::title);
        ASSERT_TRUE (toolBox.has_value());

        const auto whole = window->getScreenBounds().getUnion (*toolBox).expanded (10);
        savePicture (ScreenGrab::grabSettled (whole), GetParam().pictureStem + juce::String (".png"));

        // The layout editor at work, as a user works it: the Edit switch on, a click on the gain
        // knob selects its node, the properties editor made taller by its resizer bar, and a new
        // caption typed into the node's Decorator section shows on the knob. Each gesture is made
        // once and waits for what it changes on the screen.
        const auto content = window->getContentComponent()->getScreenBounds();
        const auto gainArea = content.withWidth (content.getWidth() / 3).withTrimmedTop (content.getHeight() * 3 / 5);
        const auto captionArea = captionOfGain (content);
        const auto captionBefore = settledPicture (captionArea);
        const auto panelTop = toolBox->getY() + ToolBoxLayout::draggedResizerY + ToolBoxLayout::panelBelowResizer;

        EXPECT_TRUE (gestureShows (ToolBoxLayout::editSwitch (*toolBox), [&] { input.click (ToolBoxLayout::editSwitch (*toolBox).getCentre()); }))
            << "the Edit switch did not turn on";
        EXPECT_TRUE (gestureShows (gainArea, [&] { input.click (gainArea.getCentre()); })) << "the knob was not selected";
        EXPECT_TRUE (gestureShows (ToolBoxLayout::treeArea (*toolBox), [&]
        {
            input.drag ({ toolBox->getCentreX(), ToolBoxLayout::resizerY (*toolBox) },
                        { toolBox->getCentreX(), toolBox->getY() + ToolBoxLayout::draggedResizerY });
        })) << "the resizer bar did not move";

        const auto decorator = juce::Rectangle<int> (toolBox->getX(), panelTop + ToolBoxLayout::sectionHeight,
                                                     toolBox->getWidth(), ToolBoxLayout::sectionHeight);
        EXPECT_TRUE (gestureShows (decorator.withHeight (3 * ToolBoxLayout::sectionHeight), [&]
        {
            input.click ({ toolBox->getX() + ToolBoxLayout::sectionOpener, decorator.getCentreY() });
        })) << "the Decorator section did not open";

        // Under the section's title: its first row (visibility), then the caption.
        const auto caption = decorator.withY (decorator.getBottom() + ToolBoxLayout::rowHeight).withHeight (ToolBoxLayout::rowHeight);
        EXPECT_TRUE (gestureShows (caption, [&] { input.click ({ caption.getRight() - 80, caption.getCentreY() }); }))
            << "the caption field took no keyboard";
        EXPECT_TRUE (gestureShows (gainArea, [&]
        {
            input.key (XK_a, true);
            input.type ("volume");
            input.key (XK_Return);
        })) << "the typed caption did not show";

        // Edit mode off, the knob shows its new caption as a user of the plug-in sees it.
        EXPECT_TRUE (gestureShows (captionArea, [&] { input.click (ToolBoxLayout::editSwitch (*toolBox).getCentre()); }))
            << "the Edit switch did not turn off";
        captionEdited = settledPicture (captionArea);
        EXPECT_FALSE (ScreenGrab::samePixels (captionEdited, captionBefore));

        savePicture (ScreenGrab::grabSettled (whole), GetParam().pictureStem + juce::String ("-edited.png"));
    }

    // Closed, the editor takes its tool box with it; opened again, it brings one back, and shows the
    // layout as the tool box left it (the layout is the processor's): the new caption.
    EXPECT_TRUE (pumpUntil ([this] { return ! windows.findTopLevel (ToolBoxLayout::title).has_value(); }, 30000));

    {
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);
        input.moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
        const auto caption = captionOfGain (window->getContentComponent()->getScreenBounds());
        EXPECT_TRUE (pumpUntil ([&] { return ScreenGrab::samePixels (ScreenGrab::grab (caption), captionEdited); }, 30000))
            << "the editor opened again does not show the edited caption";
    }

    EXPECT_TRUE (pumpUntil ([this] { return ! windows.findTopLevel (ToolBoxLayout::title).has_value(); }, 30000));

    // The state, saved and restored into a new instance, brings the gain back and saves the same again.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    plugin.reset();

    auto restored = makeInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (peakOfProcessedSine (*restored), 0.25f, 0.01f);

    juce::MemoryBlock savedAgain;
    restored->getStateInformation (savedAgain);
    const auto text = [] (const juce::MemoryBlock& block)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? xml->toString() : juce::String ("(not XML)");
    };
    EXPECT_EQ (savedAgain, saved) << text (saved) << "\n" << text (savedAgain);
}

INSTANTIATE_TEST_SUITE_P (Formats, ExamplePluginHost, ::testing::ValuesIn (hostedFormats),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
