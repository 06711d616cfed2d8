// The example plug-in, as its VST3 and as its LV2, in a host made with JUCE's own plug-in hosting,
// in this process, as a plug-in developer's host would load it: found and made by the format
// manager, fed audio blocks, its editor opened in a window of the host (with the layout editor's
// tool box beside it, a window the plug-in's own JUCE puts on the desktop), closed and opened again,
// and its state saved and restored into a new instance. The host has a JUCE of its own and exports
// its symbols, as hosts that load gmodule do: a plug-in whose JUCE were visible would bind to it.
// Like most hosts that are not JUCE applications it keeps Xlib's default error handler, so any X
// error either JUCE causes ends the test: on a server where no window manager ever ran (Xvfb here)
// JUCE once named every window's WM_PROTOCOLS property by an atom that did not exist. The picture
// hosted-editor.png (the VST3's editor and its tool box; hosted-editor-lv2.png the LV2's) goes to
// test-output/plugin. Needs the plug-in that the test
// ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints builds, and a display.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "../modules/vantor_gui_magic/ScreenGrab.h"
#include "../support/MessagePump.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <optional>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    /** The screen area of the top-level X window of that title, or none. */
    std::optional<juce::Rectangle<int>> findTopLevelWindow (const char* title)
    {
        auto* connection = XOpenDisplay (nullptr);

        if (connection == nullptr)
            return {};

        std::optional<juce::Rectangle<int>> found;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (connection, DefaultRootWindow (connection), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count && ! found; ++i)
            {
                XWindowAttributes attributes {};
                XTextProperty name {};

                // JUCE names its windows in UTF-8, which XFetchName does not read.
                if (XGetWindowAttributes (connection, children[i], &attributes) != 0 && attributes.map_state == IsViewable
                    && XGetWMName (connection, children[i], &name) != 0 && name.value != nullptr)
                {
                    if (juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems) == title)
                        found = juce::Rectangle<int> (attributes.x, attributes.y, attributes.width, attributes.height);

                    XFree (name.value);
                }
            }

            XFree (children);
        }

        XCloseDisplay (connection);
        return found;
    }

    const char* const toolBoxTitle = "vantor GUI magic";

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

        /** The file in test-output/plugin that shows the hosted editor. */
        const char* picture;

        friend std::ostream& operator<< (std::ostream& out, const HostedFormat& format) { return out << format.name; }
    };

    const HostedFormat hostedFormats[]
    {
        { "VST3", [] () -> juce::AudioPluginFormat* { return new juce::VST3PluginFormat(); }, EXAMPLE_PLUGIN_VST3, EXAMPLE_PLUGIN_VST3,    "hosted-editor.png" },
        { "LV2",  [] () -> juce::AudioPluginFormat* { return new juce::LV2PluginFormat(); },  EXAMPLE_PLUGIN_LV2,  EXAMPLE_PLUGIN_LV2_URI, "hosted-editor-lv2.png" },
    };

    class ExamplePluginHost : public ::testing::TestWithParam<HostedFormat>
    {
    protected:
        void SetUp() override
        {
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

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
            EXPECT_TRUE (pumpUntil ([] { return findTopLevelWindow (toolBoxTitle).has_value(); }, 30000))
                << "the editor opened no tool box";
            return window;
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        juce::AudioPluginFormatManager formats;
        juce::PluginDescription description;
    };
}

TEST_P (ExamplePluginHost, LoadsRunsAudioOpensTheEditorWithItsToolBoxTwiceAndRestoresItsState)
{
    auto plugin = makeInstance();
    ASSERT_NE (plugin, nullptr);

    // Clean at unity gain the sine passes as it is; at a quarter of the range (0 to 2) it is halved.
    EXPECT_NEAR (peakOfProcessedSine (*plugin), 0.5f, 0.01f);
    auto* gain = parameterNamed (*plugin, "Gain");
    ASSERT_NE (gain, nullptr);
    gain->setValueNotifyingHost (0.25f);
    EXPECT_NEAR (peakOfProcessedSine (*plugin), 0.25f, 0.01f);

    {
        auto window = openEditor (*plugin);
        ASSERT_NE (window, nullptr);

        // The tool box docks on the editor's left.
        const auto editorX = window->getContentComponent()->getScreenX();
        EXPECT_TRUE (pumpUntil ([&] { return findTopLevelWindow (toolBoxTitle).value_or (juce::Rectangle<int>()).getRight() == editorX; },
                                30000));
        const auto toolBox = findTopLevelWindow (toolBoxTitle);
        ASSERT_TRUE (toolBox.has_value());

        const auto picture = ScreenGrab::grabSettled (window->getScreenBounds().getUnion (*toolBox).expanded (10));
        const auto folder = juce::File (VRX50_OUTPUT_DIR).getChildFile ("plugin");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile (GetParam().picture);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }

    // Closed, the editor takes its tool box with it; opened again, it brings one back.
    EXPECT_TRUE (pumpUntil ([] { return ! findTopLevelWindow (toolBoxTitle).has_value(); }, 30000));
    EXPECT_NE (openEditor (*plugin), nullptr);
    EXPECT_TRUE (pumpUntil ([] { return ! findTopLevelWindow (toolBoxTitle).has_value(); }, 30000));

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
