/*
 * Carries a signal out of the handler, where few calls are allowed, to the message thread through
 * a pipe. forwardSignal writes one byte, the event loop finds the read end readable and calls
 * drain(), and that calls onQuit once per byte. The write end is a file-wide variable because a
 * signal handler gets no object pointer.
 */
#include "QuitSignalHandler.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // The write end of the pipe that carries signals from the handler to the message thread.
    volatile int signalPipeWriteEnd = -1;

    extern "C" void forwardSignal (int signalNumber);

    extern "C" void forwardSignal (int signalNumber)
    {
        // write may change errno, which the interrupted code may be about to read.
        const auto savedErrno = errno;
        const auto byte = (char) signalNumber;

        if (signalPipeWriteEnd >= 0)
        {
            const auto written = ::write (signalPipeWriteEnd, &byte, 1);
            juce::ignoreUnused (written);
        }

        errno = savedErrno;
    }
}

QuitSignalHandler::QuitSignalHandler (std::function<void()> onQuitRequest)
    : onQuit (std::move (onQuitRequest))
{
    jassert (signalPipeWriteEnd < 0);

    int ends[2];

    // Non-blocking, so the handler cannot hang on a full pipe and drain()'s loop ends once the
    // pipe is empty. On failure readEnd stays -1 and the signals keep their earlier handling.
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    signalPipeWriteEnd = ends[1];
    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int) { drain(); });

    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (size_t i = 0; i < std::size (handledSignals); ++i)
        sigaction (handledSignals[i], &action, &previous[i]);
}

QuitSignalHandler::~QuitSignalHandler()
{
    if (readEnd < 0)
        return;

    // The old handlers return before the pipe closes, so later signals no longer write to it.
    for (size_t i = 0; i < std::size (handledSignals); ++i)
        sigaction (handledSignals[i], &previous[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (signalPipeWriteEnd);
    signalPipeWriteEnd = -1;
    ::close (readEnd);
}

void QuitSignalHandler::drain()
{
    char bytes[16];
    ssize_t count = 0;

    while ((count = ::read (readEnd, bytes, sizeof (bytes))) > 0)
        for (ssize_t i = 0; i < count; ++i)
            if (onQuit != nullptr)
                onQuit();
}
