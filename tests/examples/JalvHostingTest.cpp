// The example plug-in's LV2 in Debian's jalv.gtk3, the LV2 host that users run plug-ins in on their
// own and whose GTK window holds the plug-in's editor, each test on an X server and a JACK server of
// its own that need no display and no audio hardware.
//
// Without a window manager, jalv loads the plug-in with a saved state that sets its gain, a JACK
// client of the test plays a WAV file through it and records what it puts out, then the plug-in's
// window with the layout editor's tool box is worked with real X input (a palette entry dragged onto
// the editor), and jalv is asked to close as a window manager asks. It must end by itself with
// status 0: no crash and no X error on its way out, and no window opened while the plug-in's editor
// and the plug-in went.
//
// Under openbox, the editor's tool box belongs to jalv's window (it is transient for it), is titled
// after the plug-in, follows the window when the window manager moves it, and is minimised and
// brought back with it.
//
// Needs the plug-in that the test ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints
// builds, and jalv, jackd and Xvfb (and openbox, wmctrl and xdotool for the second test).

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "../modules/vantor_gui_magic/ScreenGrab.h"
#include "../support/DisplayWindows.h"
#include "../support/OutsideProgram.h"
#include "../support/PrivateXServer.h"
#include "../support/TemporaryFolder.h"
#include "../support/WaitUntil.h"
#include "JackPlayAndRecord.h"
#include "PrivateJackServer.h"
#include "ToolBoxLayout.h"
#include "XInput.h"

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** The title jalv gives its window: the plug-in's name. */
    constexpr const char* hostWindowTitle = "Vantor Example";

    /** The gain the saved state sets, a power of two so that the output is the input exactly. */
    constexpr float stateGain = 0.5f;

    /** A state folder as jalv saves one (a state.ttl for the plug-in), holding the plug-in's own
        state: JUCE's LV2 keeps it as its base-64 text under the URI's "StateString", and the example
        reads its parameters from "PARAM" children of its "state" tree.
    */
    void writeStateWithGain (const juce::File& folder, float gain)
    {
        juce::ValueTree state ("state");
        state.appendChild (juce::ValueTree ("PARAM", { { "id", "gain" }, { "value", gain } }), nullptr);
        juce::MemoryOutputStream bytes;
        state.writeToStream (bytes);

        const juce::String uri (EXAMPLE_PLUGIN_LV2_URI);
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("state.ttl").replaceWithText (
            "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
            "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
            "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n"
            "<>\n"
            "\ta pset:Preset ;\n"
            "\tlv2:appliesTo <" + uri + "> ;\n"
            "\tstate:state [\n"
            "\t\t<" + uri + ":StateString> \"" + bytes.getMemoryBlock().toBase64Encoding() + "\"\n"
            "\t] .\n", false, false, "\n"));
    }

    /** Two seconds of stereo noise, each channel its own, at most 0.8 from zero. */
    juce::AudioBuffer<float> makeNoise()
    {
        juce::AudioBuffer<float> noise (2, 2 * PrivateJackServer::sampleRate);
        juce::Random random (37);

        for (int channel = 0; channel < noise.getNumChannels(); ++channel)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (channel, i, 0.8f * (2.0f * random.nextFloat() - 1.0f));

        return noise;
    }

    void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        file.deleteFile();
        std::unique_ptr<juce::OutputStream> out = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            out.get(), PrivateJackServer::sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        out.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
    }

    juce::AudioBuffer<float> readWav (const juce::File& file)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    /** The largest difference between the recording from the offset on and the input times the gain. */
    float largestError (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& recording, int offset, int length)
    {
        float largest = 0.0f;

        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            for (int i = 0; i < length; ++i)
                largest = juce::jmax (largest, std::abs (recording.getSample (channel, offset + i) - stateGain * input.getSample (channel, i)));

        return largest;
    }

    /** The offset of the recording at which it best matches the input times the gain: how many
        samples the way through JACK and the host took. */
    int latencyOf (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& recording)
    {
        const auto longest = recording.getNumSamples() - input.getNumSamples();
        int best = 0;
        auto bestError = std::numeric_limits<float>::max();

        for (int offset = 0; offset <= longest; ++offset)
            if (const auto error = largestError (input, recording, offset, 256); error < bestError)
                std::tie (best, bestError) = std::make_tuple (offset, error);

        return best;
    }

    /** Lines of the host's output that tell of an X error (Xlib's default handler, GDK's). */
    juce::StringArray xErrorLines (const juce::String& output)
    {
        juce::StringArray lines, found;
        lines.addLines (output);

        for (const auto& line : lines)
            if (line.contains ("X Error") || line.contains ("X Window System error") || line.contains ("BadWindow")
                || line.contains ("BadMatch") || line.contains ("BadAccess") || line.contains ("Gdk-ERROR"))
                found.add (line);

        return found;
    }

    class JalvHost : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (juce::File (EXAMPLE_PLUGIN_LV2).isDirectory()) << EXAMPLE_PLUGIN_LV2 << " was not built";

            // The host's home, settings and runtime folders are the test's, so that the tool box's
            // settings and autosave files and JACK's files of this run meet no other run's.
            ASSERT_TRUE (home.createDirectory() && runtime.createDirectory());
            ASSERT_EQ (chmod (runtime.getFullPathName().toRawUTF8(), 0700), 0);

            ASSERT_TRUE (server.start()) << "no X server of the test's own (tools/install-deps.sh installs Xvfb)";
            ASSERT_TRUE (jack.waitUntilReady (20000)) << "jackd did not start:\n" << jack.getLog();
        }

        /** Starts jalv.gtk3 on the plug-in, with these options before its URI, on the test's X and
            JACK servers; its output goes to jalv.log in the test's folder.
        */
        bool startHost (const juce::StringArray& options)
        {
            juce::StringArray command ("jalv.gtk3");
            command.addArray (options);
            command.add (EXAMPLE_PLUGIN_LV2_URI);
            return host.start (command, hostEnvironment(), temporary.getFolder().getChildFile ("jalv.log"));
        }

        /** Runs a tool of the test's display (wmctrl, xdotool) to its end. */
        void run (const juce::StringArray& command)
        {
            EXPECT_TRUE (runTool (command, { "DISPLAY=" + server.getDisplay() })) << command.joinIntoString (" ");
        }

        TemporaryFolder temporary;
        const juce::File home = temporary.getFolder().getChildFile ("home");
        const juce::File runtime = temporary.getFolder().getChildFile ("runtime");
        const juce::String clientName = "vrx50-jalv-" + juce::String ((int) getpid());
        PrivateXServer server;
        PrivateJackServer jack { temporary.getFolder() };
        OutsideProgram host;

    private:
        /** The environment of the host: the test's display, folders and JACK server, the plug-in's folder. */
        juce::StringArray hostEnvironment() const
        {
            return { "DISPLAY=" + server.getDisplay(),
                     "HOME=" + home.getFullPathName(),
                     "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                     "XDG_RUNTIME_DIR=" + runtime.getFullPathName(),
                     "JACK_DEFAULT_SERVER=" + jack.getName(),
                     "JACK_NO_START_SERVER=1",
                     "JACK_NO_AUDIO_RESERVATION=1",
                     "LV2_PATH=" + juce::File (EXAMPLE_PLUGIN_LV2).getParentDirectory().getFullPathName() };
        }
    };
}

TEST_F (JalvHost, RunsAWavFileThroughTheLv2AtItsSavedGainTakesALayoutEditAndQuitsCleanly)
{
    // The test's own input, pictures and window reads go to its own X server.
    const ScopedEnvironmentVariable onOwnDisplay ("DISPLAY", server.getDisplay().toRawUTF8());
    DisplayWindows windows (server.getDisplay());
    ASSERT_TRUE (windows.isOpen());

    const auto stateFolder = temporary.getFolder().getChildFile ("state");
    writeStateWithGain (stateFolder, stateGain);

    ASSERT_TRUE (startHost ({ "--jack-name", clientName, "--load", stateFolder.getFullPathName() }))
        << "jalv.gtk3 could not be started (tools/install-deps.sh installs jalv)";

    // The plug-in's window and its tool box: the editor is shown, docked to it.
    ASSERT_TRUE (waitUntil ([&] { return windows.findTopLevel (hostWindowTitle) && windows.findTopLevel (ToolBoxLayout::title); }, 60000))
        << "jalv showed no editor with its tool box:\n" << host.getOutput();

    // A WAV file played into the host's inputs comes out of its outputs times the saved gain.
    const auto inputFile = temporary.getFolder().getChildFile ("input.wav");
    writeWav (inputFile, makeNoise());
    const auto input = readWav (inputFile);
    ASSERT_EQ (input.getNumChannels(), 2);

    {
        JackPlayAndRecord player (jack.getName(), "vrx50-player");
        ASSERT_TRUE (player.isOpen());
        juce::String error;
        const auto recording = player.playAndRecord (input, { clientName + ":audio_in_1", clientName + ":audio_in_2" },
                                                     { clientName + ":audio_out_1", clientName + ":audio_out_2" },
                                                     8 * PrivateJackServer::periodFrames, 30000, error);
        ASSERT_TRUE (error.isEmpty()) << error << host.getOutput();

        const auto outputFolder = juce::File (VRX50_OUTPUT_DIR).getChildFile ("plugin");
        ASSERT_TRUE (outputFolder.createDirectory());
        writeWav (outputFolder.getChildFile ("jalv-output.wav"), recording);

        const auto latency = latencyOf (input, recording);
        EXPECT_LT (largestError (input, recording, latency, input.getNumSamples()), 1.0e-6f)
            << "the output is not the input times " << stateGain << " at any latency (best: " << latency << " samples)";
        EXPECT_EQ (latency % PrivateJackServer::periodFrames, 0) << "the way through took " << latency << " samples";
    }

    // A layout edit as a user makes it: the palette's first entry ("View") dragged onto the editor,
    // which docks to the tool box's side with its top at the tool box's top. The editor is let settle
    // first (its waveform and meter move on for a while after the audio).
    const auto toolBox = *windows.findTopLevel (ToolBoxLayout::title);
    const auto hostWindow = *windows.findTopLevel (hostWindowTitle);
    const auto editor = hostWindow.withTop (toolBox.getY());
    XInput user;
    ASSERT_TRUE (user.isOpen());
    const auto before = ScreenGrab::grabSettled (editor);
    user.drag (ToolBoxLayout::paletteRow (toolBox, 0).getCentre(), { editor.getCentreX(), editor.getY() + editor.getHeight() / 4 });
    EXPECT_TRUE (waitUntil ([&] { return ! ScreenGrab::samePixels (ScreenGrab::grab (editor), before); }, 30000))
        << "the dropped entry did not show in the editor";

    // Asked to close, jalv closes the plug-in's editor (its tool box with it), unloads the plug-in and
    // ends, opening no window on the way. The pointer leaves the window first, as a user's goes to
    // close it: resting on the editor, it would bring up a tooltip at any time.
    user.moveTo (hostWindow.getBottomRight() + juce::Point<int> (20, 20));
    juce::Thread::sleep (1500);
    windows.watchCreatedWindows();
    ASSERT_TRUE (windows.askToClose (hostWindowTitle));
    const auto end = host.waitForEnd (60000);
    ASSERT_TRUE (end.has_value()) << "jalv did not end after its window was closed:\n" << host.getOutput();

    EXPECT_TRUE (end->isSuccess()) << "jalv ended with " << end->describe() << ":\n" << host.getOutput();
    EXPECT_TRUE (xErrorLines (host.getOutput()).isEmpty()) << host.getOutput();
    const auto opened = windows.takeCreated();
    EXPECT_TRUE (opened.isEmpty()) << "windows opened while the plug-in went: " << opened.joinIntoString (", ") << "\n" << host.getOutput();
}

TEST_F (JalvHost, TheToolBoxBelongsToTheHostsWindowMovesAndMinimisesWithIt)
{
    for (const auto* tool : { "/usr/bin/openbox", "/usr/bin/wmctrl", "/usr/bin/xdotool" })
        if (! juce::File (tool).existsAsFile())
            GTEST_SKIP() << tool << " is missing (tools/install-deps.sh installs it)";

    ASSERT_TRUE (server.startWindowManager()) << "openbox did not start on " << server.getDisplay();
    ASSERT_TRUE (startHost ({ "-n", clientName })) << "jalv.gtk3 did not start";
    const DisplayWindows windows (server.getDisplay());
    ASSERT_TRUE (windows.isOpen());

    unsigned long toolBox = 0, hostWindow = 0;
    ASSERT_TRUE (waitUntil ([&]
    {
        toolBox = windows.find (ToolBoxLayout::title);
        hostWindow = toolBox != 0 ? windows.transientFor (toolBox) : 0;
        return hostWindow != 0 && windows.isManaged (toolBox) && windows.isViewable (toolBox);
    }, 60000)) << "no tool box titled \"" << ToolBoxLayout::title << "\" that belongs to a window";

    // It belongs to jalv's own top-level window, which the window manager took, not to the editor's
    // window inside it.
    EXPECT_TRUE (windows.isManaged (hostWindow));
    EXPECT_TRUE (windows.isViewable (hostWindow));

    // Moved twice by the window manager (which puts its frame where wmctrl asks), the window takes
    // the docked tool box along each time.
    const auto id = "0x" + juce::String::toHexString (static_cast<juce::int64> (hostWindow));
    run ({ "wmctrl", "-i", "-r", id, "-e", "0,500,60,-1,-1" });
    juce::Point<int> hostAt;
    ASSERT_TRUE (waitUntil ([&]
    {
        hostAt = windows.screenBounds (hostWindow).getPosition();
        return hostAt.x >= 500 && hostAt.x < 520 && hostAt.y >= 60 && hostAt.y < 100;
    })) << hostAt.toString();

    juce::Rectangle<int> first;
    EXPECT_TRUE (waitUntil ([&]
    {
        first = windows.screenBounds (toolBox);
        return first.getX() < hostAt.x && first.getRight() >= hostAt.x && first.getY() >= hostAt.y;
    })) << "the tool box docks on the left of the editor inside the window: " << first.toString();

    run ({ "wmctrl", "-i", "-r", id, "-e", "0,560,100,-1,-1" });
    EXPECT_TRUE (waitUntil ([&] { return windows.screenBounds (hostWindow).getPosition() == hostAt + juce::Point<int> (60, 40); }));
    EXPECT_TRUE (waitUntil ([&] { return windows.screenBounds (toolBox) == first.translated (60, 40); }))
        << windows.screenBounds (toolBox).toString() << " after " << first.toString();

    // Minimised, the window takes the tool box with it; brought back, it brings it back.
    run ({ "xdotool", "windowminimize", id });
    EXPECT_TRUE (waitUntil ([&] { return ! windows.isViewable (hostWindow) && ! windows.isViewable (toolBox); }))
        << "the tool box stays on the screen of a minimised window";

    run ({ "wmctrl", "-i", "-a", id });
    EXPECT_TRUE (waitUntil ([&] { return windows.isViewable (hostWindow) && windows.isViewable (toolBox); }))
        << "the tool box stays hidden once its window is back";
    EXPECT_TRUE (waitUntil ([&] { return windows.screenBounds (toolBox) == first.translated (60, 40); }));
}
