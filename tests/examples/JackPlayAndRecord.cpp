/*
 * Plays a buffer through JACK ports and records other ports in the same cycles. The calling thread
 * registers the ports, activates the client, connects the ports and then sleeps until the process
 * callback reports the end. The callback runs on JACK's own thread and moves one shared position
 * through both buffers, so sample n of the recording belongs to the cycle that played sample n.
 * The atomics running and finished hand control to the callback and back.
 */
#include "JackPlayAndRecord.h"

#include <jack/jack.h>

JackPlayAndRecord::JackPlayAndRecord (const juce::String& serverName, const juce::String& clientName)
{
    jack_status_t status {};
    // With JackUseExactName, opening fails if the name is taken, where JACK would otherwise pick
    // another one.
    client = jack_client_open (clientName.toRawUTF8(), static_cast<jack_options_t> (JackNoStartServer | JackServerName | JackUseExactName),
                               &status, serverName.toRawUTF8());

    // JACK accepts a process callback only while the client is inactive, so it is set before
    // jack_activate.
    if (client != nullptr)
        jack_set_process_callback (client, process, this);
}

JackPlayAndRecord::~JackPlayAndRecord()
{
    if (client != nullptr)
        jack_client_close (client);
}

juce::AudioBuffer<float> JackPlayAndRecord::playAndRecord (const juce::AudioBuffer<float>& toPlay, const juce::StringArray& playInto,
                                                           const juce::StringArray& recordFrom, int extraSamples, int timeoutMs,
                                                           juce::String& error)
{
    if (client == nullptr || playInto.size() != toPlay.getNumChannels() || ! outputs.isEmpty())
    {
        error = "no client, a port for each channel, one run per client";
        return {};
    }

    for (int i = 0; i < playInto.size(); ++i)
        outputs.add (jack_port_register (client, ("out_" + juce::String (i + 1)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));

    for (int i = 0; i < recordFrom.size(); ++i)
        inputs.add (jack_port_register (client, ("in_" + juce::String (i + 1)).toRawUTF8(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));

    if (outputs.contains (nullptr) || inputs.contains (nullptr))
    {
        error = "the client's ports could not be made";
        return {};
    }

    // Only the pointer is kept, so the caller's buffer must live until the client is deactivated.
    // The recording gets its full size here, before activation, so the callback never allocates.
    playing = &toPlay;
    recording.setSize (recordFrom.size(), toPlay.getNumSamples() + extraSamples);
    recording.clear();

    if (jack_activate (client) != 0)
    {
        error = "the client could not be activated";
        return {};
    }

    // JACK connects only the ports of an active client, so this follows jack_activate.
    for (int i = 0; i < playInto.size(); ++i)
        if (jack_connect (client, jack_port_name (outputs[i]), playInto[i].toRawUTF8()) != 0)
            error << "cannot connect to " << playInto[i] << "\n";

    for (int i = 0; i < recordFrom.size(); ++i)
        if (jack_connect (client, recordFrom[i].toRawUTF8(), jack_port_name (inputs[i])) != 0)
            error << "cannot connect from " << recordFrom[i] << "\n";

    // The error must be empty on entry too, as any text already in it skips the run.
    if (error.isEmpty())
    {
        running = true;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! finished && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (20);

        if (! finished)
            error = "the recording did not end in time";
    }

    // Once this returns, the callback no longer runs, so the recording can be copied.
    jack_deactivate (client);
    return error.isEmpty() ? recording : juce::AudioBuffer<float>();
}

int JackPlayAndRecord::process (unsigned int frames, void* data)
{
    auto& self = *static_cast<JackPlayAndRecord*> (data);
    // A connection made by jack_connect reaches the process thread some cycles later (later still
    // on a busy machine), so playing starts in the first cycle that sees all the ports connected.
    const auto connected = [&self]
    {
        for (auto* port : self.outputs)
            if (jack_port_connected (port) == 0)
                return false;

        for (auto* port : self.inputs)
            if (jack_port_connected (port) == 0)
                return false;

        return true;
    };

    // Once the position has moved, the connections are not checked again.
    const auto active = self.running && ! self.finished && (self.position > 0 || connected());
    const auto count = static_cast<int> (frames);

    for (int channel = 0; channel < self.outputs.size(); ++channel)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (self.outputs[channel], frames));
        juce::FloatVectorOperations::clear (out, count);

        if (active)
        {
            // With 1000 samples to play and cycles of 512, the second cycle copies 488 and later
            // ones 0, leaving the cleared rest silent while the extra samples are recorded.
            const auto available = juce::jlimit (0, count, self.playing->getNumSamples() - self.position);
            juce::FloatVectorOperations::copy (out, self.playing->getReadPointer (channel, juce::jmin (self.position, self.playing->getNumSamples() - 1)), available);
        }
    }

    if (! active)
        return 0;

    const auto toRecord = juce::jmin (count, self.recording.getNumSamples() - self.position);

    for (int channel = 0; channel < self.inputs.size(); ++channel)
        self.recording.copyFrom (channel, self.position, static_cast<const float*> (jack_port_get_buffer (self.inputs[channel], frames)), toRecord);

    self.position += toRecord;

    // Set after the last samples are written, so the waiting thread finds the recording complete.
    if (self.position >= self.recording.getNumSamples())
        self.finished = true;

    return 0;
}
