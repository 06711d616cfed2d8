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
// (after the edit), and their -lv2 twins, go to test-output/plugin. Then each format, of the example
// as it is and of its copy built with JUCE's defaults and a button first, is unloaded after an edit
// and the editor closed (pictures unloaded*-edited.png). Needs the plug-ins that the tests
// ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints and
// ExamplePlugin.BuildsWithJuceDefaultsAndAButtonFirst build, and a display.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "../modules/vantor_gui_magic/ScreenGrab.h"
#include "../support/DisplayWindows.h"
#include "../support/MessagePump.h"
#include "../support/TemporaryFolder.h"
#include "ToolBoxLayout.h"
#include "XInput.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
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

    juce::AudioPluginFormat* makeVst3()     { return new juce::VST3PluginFormat(); }
    juce::AudioPluginFormat* makeLv2()      { return new juce::LV2PluginFormat(); }

    const HostedFormat hostedFormats[]
    {
        { "VST3", makeVst3, EXAMPLE_PLUGIN_VST3, EXAMPLE_PLUGIN_VST3,    "hosted-editor" },
        { "LV2",  makeLv2,  EXAMPLE_PLUGIN_LV2,  EXAMPLE_PLUGIN_LV2_URI, "hosted-editor-lv2" },
    };

    /** The example as it is, and built with JUCE's defaults and a layout whose first item is a button. */
    const HostedFormat unloadedBuilds[]
    {
        { "VST3",         makeVst3, EXAMPLE_PLUGIN_VST3,          EXAMPLE_PLUGIN_VST3,          "unloaded" },
        { "LV2",          makeLv2,  EXAMPLE_PLUGIN_LV2,           EXAMPLE_PLUGIN_LV2_URI,       "unloaded-lv2" },
        { "DefaultsVST3", makeVst3, EXAMPLE_PLUGIN_DEFAULTS_VST3, EXAMPLE_PLUGIN_DEFAULTS_VST3, "unloaded-defaults" },
        { "DefaultsLV2",  makeLv2,  EXAMPLE_PLUGIN_DEFAULTS_LV2,  EXAMPLE_PLUGIN_LV2_URI,       "unloaded-defaults-lv2" },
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

        /** The tool box's screen area once it has docked on the editor's left, or none. */
        std::optional<juce::Rectangle<int>> dockedToolBox (HostWindow& window) const
        {
            const auto editorX = window.getContentComponent()->getScreenX();

            if (! pumpUntil ([&] { return windows.findTopLevel (ToolBoxLayout::title).value_or (juce::Rectangle<int>()).getRight() == editorX; }, 30000))
                return {};

            return windows.findTopLevel (ToolBoxLayout::title);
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

TEST_P (ExamplePluginHost, TakesMidiForItsMidiLearnAndNamesItsOneProgram)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    // Without a MIDI input the host sends no controllers for the plug-in to map to its parameters.
    EXPECT_TRUE (plugin->acceptsMidi());

    // Hosts list the one program as a preset under its name: the LV2 as one preset. JUCE's VST3
    // hosting sees programs only through a program parameter, which JUCE's VST3 makes for more than
    // one program, so there it sees none.
    if (juce::String (GetParam().name) == "LV2")
        EXPECT_EQ (plugin->getNumPrograms(), 1);

    for (int program = 0; program < plugin->getNumPrograms(); ++program)
        EXPECT_EQ (plugin->getProgramName (program), "Default");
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
        const auto toolBox = dockedToolBox (*window);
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

/** The plug-in unloaded after its editor was closed with an edit made in the tool box. */
class ExamplePluginUnload : public ExamplePluginHost
{
protected:
    void SetUp() override
    {
        // The plug-in keeps the edit in the layout editor's folder of the application-data folder:
        // one of the test's own, read by the plug-in when its editor closes.
        ASSERT_TRUE (config.isDirectory());
        ASSERT_EQ (setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1), 0);
        ExamplePluginHost::SetUp();
    }

    void TearDown() override
    {
        unsetenv ("XDG_CONFIG_HOME");
    }

    // A folder of this process alone: the next free name would be another copy's too.
    const TemporaryFolder temporary;
    const juce::File& config = temporary.getFolder();
};

// The edit is the waveform's plot deleted, as a user deletes it: the Edit switch on, a click on the
// plot, the Delete key. With no layout file the tool box holds unsaved edits as the editor closes. The plug-in's JUCE shuts down as the host
// deletes the instance, and everything the engine had put on the desktop must be gone by then: an
// alert left open in JUCE's modal manager crashed the host there. Then a new instance, with its
// editor, shows that the plug-in loads and runs again.
TEST_P (ExamplePluginUnload, AfterAnEditAndTheEditorClosedUnloadsWithoutCrashingAndKeepsTheEditInAFile)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    XInput input;
    ASSERT_TRUE (input.isOpen());

    {
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);
        const auto toolBox = dockedToolBox (*window);
        ASSERT_TRUE (toolBox.has_value());

        // Both layouts have the display row across the middle, the plot on its left four fifths.
        const auto content = window->getContentComponent()->getScreenBounds();
        const auto plot = content.getRelativePoint (0.4f, 0.5f);
        EXPECT_TRUE (gestureShows (ToolBoxLayout::editSwitch (*toolBox), [&] { input.click (ToolBoxLayout::editSwitch (*toolBox).getCentre()); }))
            << "the Edit switch did not turn on";
        // The selection shows in the tool box's tree: the press was handled before the key comes.
        EXPECT_TRUE (gestureShows (ToolBoxLayout::treeArea (*toolBox), [&] { input.click (plot); })) << "the plot was not selected";
        EXPECT_TRUE (gestureShows (juce::Rectangle<int> (plot.x - 20, plot.y - 20, 40, 40), [&] { input.key (XK_Delete); }))
            << "the plot was not deleted";
        savePicture (ScreenGrab::grabSettled (window->getScreenBounds().getUnion (*toolBox).expanded (10)),
                     GetParam().pictureStem + juce::String ("-edited.png"));
    }

    EXPECT_TRUE (pumpUntil ([this] { return ! windows.findTopLevel (ToolBoxLayout::title).has_value(); }, 30000));

    plugin.reset();

    // The layout without the plot was kept.
    const auto kept = config.getChildFile ("VantorWorks").getChildFile ("magic.sav.xml");
    ASSERT_TRUE (kept.existsAsFile());
    const auto text = kept.loadFileAsString();
    EXPECT_TRUE (text.contains ("<Meter") && ! text.contains ("<Plot")) << text;

    auto again = makeInstance();
    ASSERT_NE (again, nullptr);
    EXPECT_NE (openEditor (*again), nullptr);
    EXPECT_TRUE (pumpUntil ([this] { return ! windows.findTopLevel (ToolBoxLayout::title).has_value(); }, 30000));
}

INSTANTIATE_TEST_SUITE_P (Builds, ExamplePluginUnload, ::testing::ValuesIn (unloadedBuilds),
                          [] (const auto& paramInfo) { return std::string (paramInfo.param.name); });
