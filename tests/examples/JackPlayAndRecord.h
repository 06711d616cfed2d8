#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

struct _jack_client;
struct _jack_port;

/** A JACK client that plays audio into other clients' input ports and records their output ports in
    the same cycles, as a test drives a plug-in host: what it plays goes out from the cycle in which
    the ports are connected, and the recording starts in that cycle too.
*/
class JackPlayAndRecord
{
public:
    /** Opens a client of that name on the named server (which it does not start). */
    JackPlayAndRecord (const juce::String& serverName, const juce::String& clientName);
    ~JackPlayAndRecord();

    bool isOpen() const noexcept    { return client != nullptr; }

    /** Plays the buffer's channels into the given input ports (one each), records the given output
        ports (one channel each) for the buffer's length and the extra samples, and returns the
        recording; an empty buffer and the reason when a port cannot be connected or the recording
        does not end within the time.
    */
    juce::AudioBuffer<float> playAndRecord (const juce::AudioBuffer<float>& toPlay, const juce::StringArray& playInto,
                                            const juce::StringArray& recordFrom, int extraSamples, int timeoutMs,
                                            juce::String& error);

private:
    static int process (unsigned int frames, void* self);

    _jack_client* client = nullptr;
    juce::Array<_jack_port*> outputs, inputs;

    const juce::AudioBuffer<float>* playing = nullptr;
    juce::AudioBuffer<float> recording;
    std::atomic<bool> running { false }, finished { false };
    int position = 0;

    JUCE_DECLARE_NON_COPYABLE (JackPlayAndRecord)
};
