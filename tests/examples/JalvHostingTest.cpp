// The example plug-in's LV2 in Debian's jalv, the LV2 host that users run plug-ins in on their own,
// on a JACK server of the test's own: jalv.gtk3 loads the plug-in with a saved state that sets its
// gain, a JACK client of the test plays a WAV file through it and records what it puts out, then the
// plug-in's window with the layout editor's tool box is worked with real X input (a palette entry
// dragged onto the editor), and jalv is asked to close as a window manager asks. It must end by
// itself with status 0: no crash and no X error on its way out, and no window opened while the
// plug-in's editor and the plug-in went. Needs the plug-in that the test
// ExamplePlugin.BuildsOnTheEngineAloneAndExportsOnlyItsEntryPoints builds, jalv, jackd and a display.

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "../modules/vantor_gui_magic/ScreenGrab.h"
#include "../support/OutsideProgram.h"
#include "../support/TemporaryFolder.h"
#include "../support/WaitUntil.h"
#include "JackPlayAndRecord.h"
#include "PrivateJackServer.h"
#include "ToolBoxLayout.h"
#include "TopLevelWindows.h"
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
            if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
                GTEST_SKIP() << "needs a display (tools/run-tests.sh starts Xvfb)";

            ASSERT_TRUE (juce::File (EXAMPLE_PLUGIN_LV2).isDirectory()) << EXAMPLE_PLUGIN_LV2 << " was not built";

            // The host's home, settings and runtime folders are the test's, so that the tool box's
            // settings and autosave files and JACK's files of this run meet no other run's.
            ASSERT_TRUE (home.createDirectory() && runtime.createDirectory());
            ASSERT_EQ (chmod (runtime.getFullPathName().toRawUTF8(), 0700), 0);
        }

        /** The environment of the host: the test's folders, its JACK server, the plug-in's folder. */
        juce::StringPairArray hostEnvironment (const PrivateJackServer& jack) const
        {
            juce::StringPairArray environment;
            environment.set ("HOME", home.getFullPathName());
            environment.set ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName());
            environment.set ("XDG_RUNTIME_DIR", runtime.getFullPathName());
            environment.set ("JACK_DEFAULT_SERVER", jack.getName());
            environment.set ("JACK_NO_AUDIO_RESERVATION", "1");
            environment.set ("LV2_PATH", juce::File (EXAMPLE_PLUGIN_LV2).getParentDirectory().getFullPathName());
            return environment;
        }

        TemporaryFolder temporary;
        const juce::File home = temporary.getFolder().getChildFile ("home");
        const juce::File runtime = temporary.getFolder().getChildFile ("runtime");
        const juce::String clientName = "vrx50-jalv-" + juce::String ((int) getpid());
    };
}

TEST_F (JalvHost, RunsAWavFileThroughTheLv2AtItsSavedGainTakesALayoutEditAndQuitsCleanly)
{
    PrivateJackServer jack (temporary.getFolder());
    ASSERT_TRUE (jack.waitUntilReady (20000)) << "jackd did not start:\n" << jack.getLog();

    const auto stateFolder = temporary.getFolder().getChildFile ("state");
    writeStateWithGain (stateFolder, stateGain);

    OutsideProgram jalv;
    ASSERT_TRUE (jalv.start ({ "jalv.gtk3", "--jack-name", clientName, "--load", stateFolder.getFullPathName(), EXAMPLE_PLUGIN_LV2_URI },
                             hostEnvironment (jack), temporary.getFolder().getChildFile ("jalv.log"))) << "jalv.gtk3 could not be started (tools/install-deps.sh installs jalv)";

    // The plug-in's window and its tool box: the editor is shown, docked to it.
    ASSERT_TRUE (waitUntil ([] { return TopLevelWindows::find (hostWindowTitle) && TopLevelWindows::find (ToolBoxLayout::title); }, 60000))
        << "jalv showed no editor with its tool box:\n" << jalv.getOutput();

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
        ASSERT_TRUE (error.isEmpty()) << error << jalv.getOutput();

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
    const auto toolBox = *TopLevelWindows::find (ToolBoxLayout::title);
    const auto hostWindow = *TopLevelWindows::find (hostWindowTitle);
    const auto editor = hostWindow.withTop (toolBox.getY());
    XInput user;
    ASSERT_TRUE (user.isOpen());
    const auto before = ScreenGrab::grabSettled (editor);
    user.drag (ToolBoxLayout::paletteRow (toolBox, 0).getCentre(), { editor.getCentreX(), editor.getY() + editor.getHeight() / 4 });
    EXPECT_TRUE (waitUntil ([&] { return ! ScreenGrab::samePixels (ScreenGrab::grab (editor), before); }, 30000))
        << "the dropped entry did not show in the editor";

    // Asked to close, jalv closes the plug-in's editor (its tool box with it), unloads the plug-in and
    // ends, opening no window on the way.
    TopLevelWindows::CreationWatch watch;
    ASSERT_TRUE (TopLevelWindows::askToClose (hostWindowTitle));
    const auto end = jalv.waitForEnd (60000);
    ASSERT_TRUE (end.has_value()) << "jalv did not end after its window was closed:\n" << jalv.getOutput();

    EXPECT_TRUE (end->isSuccess()) << "jalv ended with " << end->describe() << ":\n" << jalv.getOutput();
    EXPECT_TRUE (xErrorLines (jalv.getOutput()).isEmpty()) << jalv.getOutput();
    const auto opened = watch.takeCreated();
    EXPECT_TRUE (opened.isEmpty()) << "windows opened while the plug-in went: " << opened.joinIntoString (", ") << "\n" << jalv.getOutput();
}
