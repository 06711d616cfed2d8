#include "TestProcessor.h"
#include "support/TreeBytes.h"

#include <vantor_gui_magic/Core/vantor_StateBytes.h>

#include <cstdlib>

// libFuzzer's entry point.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{

/** Stops the run as a finding when a property of the state does not hold. */
void require (bool holds)
{
    if (! holds)
        std::abort();
}

} // namespace

// Feeds arbitrary bytes to a plug-in's state as a host hands them over. Whatever restores must save
// to bytes that restore again to the same tree: the tree read from the saved bytes writes the very
// same bytes once more, and a second processor restored from them holds the same state.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool juceInitialised = [] { juce::initialiseJuce_GUI(); return true; }();
    juce::ignoreUnused (juceInitialised);

    const auto read = vantor::StateBytes::read (data, size);

    if (read.isValid())
    {
        const auto written = bytesOf (read);
        const auto readAgain = vantor::StateBytes::read (written.getData(), written.getSize());
        require (readAgain.isValid() && bytesOf (readAgain) == written);
    }

    TestProcessor first;

    if (! first.state->restoreState (data, static_cast<int> (juce::jmin<size_t> (size, 1 << 30)), nullptr))
        return 0;

    juce::MemoryBlock saved;
    first.state->saveState (saved);

    TestProcessor second;
    require (second.state->restoreState (saved.getData(), static_cast<int> (saved.getSize()), nullptr));

    juce::MemoryBlock savedAgain;
    second.state->saveState (savedAgain);
    require (savedAgain == saved);
    return 0;
}
