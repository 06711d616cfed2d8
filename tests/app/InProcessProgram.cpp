/*
 * Gives tests a running copy of the program with a simulated device behind it, and reads back what
 * the program sent to that device. The constructor plugs the device in, start or startLinked
 * brings the application up, and the window, panel and control accessors then reach into it. The
 * wire helpers decode the simulator's raw log anew on each call and narrow it by command, so
 * clearing that log between two steps limits what they return.
 */
#include "InProcessProgram.h"

std::vector<WireReport> wireReports()
{
    std::vector<WireReport> reports;

    for (const auto& written : simulated_vrx50::writtenReports())
    {
        const auto& b = written.bytes;

        // Bytes 6 to 9 hold two little-endian 16-bit numbers, the second one signed: 0xBC then
        // 0x02 gives 0x02BC, or 700. Shorter writes are skipped, not decoded.
        if (b.size() >= 10)
            reports.push_back ({ b[5], (uint16_t) (b[6] | (b[7] << 8)), (int16_t) (b[8] | (b[9] << 8)), written.when });
    }

    return reports;
}

std::vector<WireReport> wireReportsOf (uint16_t command)
{
    std::vector<WireReport> reports;

    for (const auto& report : wireReports())
        if (report.command == command)
            reports.push_back (report);

    return reports;
}

std::vector<int> valuesWritten (uint16_t command)
{
    std::vector<int> values;

    for (const auto& report : wireReportsOf (command))
        values.push_back (report.value);

    return values;
}

double millisecondsBetween (const WireReport& a, const WireReport& b)
{
    return std::chrono::duration<double, std::milli> (b.when - a.when).count();
}

juce::MouseEvent mouseEventOn (juce::Component& target)
{
    const auto centre = target.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();

    return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, centre, now, 1, false };
}

InProcessProgram::InProcessProgram()
{
    simulated_vrx50::reset();
    device = simulated_vrx50::plug();
}

InProcessProgram::~InProcessProgram()
{
    stop();
    simulated_vrx50::reset();
}

void InProcessProgram::start()
{
    // The window reacts to the pointer entering its controls: keep the real pointer off it, so only
    // the events a test makes reach it.
    juce::Desktop::setMousePosition ({ 0, 0 });

    application.initialise ({});
    running = true;
}

void InProcessProgram::stop()
{
    // The guard lets a test stop the program itself and leaves the destructor's call with nothing
    // to do.
    if (running)
        application.shutdown();

    running = false;
}

void InProcessProgram::startLinked()
{
    start();
    // A timeout ends only this helper: the failure is recorded, but the calling test carries on.
    ASSERT_TRUE (pumpUntil ([this] { return panel().isLinked() && panel().isEnabled(); }, 5000));
}

void InProcessProgram::waitForLinkedLook()
{
    ASSERT_TRUE (pumpUntil ([this] { return control ("linkedIcon").isVisible(); }, 5000));
}

HushwellApplication::MainWindow& InProcessProgram::window()
{
    // Valid only between start and stop: the application has no window outside them.
    return *application.getMainWindow();
}

MainComponent& InProcessProgram::panel()
{
    return *getMainComponent();
}

juce::Component& InProcessProgram::control (const juce::String& id)
{
    auto* found = window().findChildWithID (id);

    if (found == nullptr)
        found = panel().findChildWithID (id);

    // Only direct children are searched, the window's first. Throwing fails the test with the
    // missing ID instead of dereferencing null.
    if (found == nullptr)
        throw std::runtime_error (("no control " + id).toStdString());

    return *found;
}

juce::Label& InProcessProgram::label (const juce::String& id)
{
    return dynamic_cast<juce::Label&> (control (id));
}

juce::Slider& InProcessProgram::slider()
{
    auto* found = panel().findGainSlider();

    if (found == nullptr)
        throw std::runtime_error ("no gain slider");

    return *found;
}

juce::File InProcessProgram::settingsFile() const
{
    return temporary.getFolder().getChildFile ("VRX50 Noise Cancellation Tool.settings");
}
