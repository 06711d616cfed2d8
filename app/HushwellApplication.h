#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DiagnosticLogger;
class MainComponent;
class QuitSignalHandler;
class SingleInstanceLock;

/** The program's application object: a single instance that prepares the program's files in the
    application-data folder and then owns the one main window until shutdown.
*/
class HushwellApplication : public juce::JUCEApplication
{
public:
    class MainWindow;
    class TransparentButtonLookAndFeel;
    class CustomtextButtonLookAndFeel;
    class CustomtextButtonLookAndFeel_V1;
    class CustomPopupbox;
    class PopupComponent;

    /** The program's name: the window title, the settings file's base name and the single-instance lock's name. */
    static constexpr const char* applicationName = "VRX50 Noise Cancellation Tool";
    static constexpr const char* applicationVersion = "1.0.1";

    HushwellApplication();
    ~HushwellApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** True: JUCE's machine-wide check is left out; the program's own per-user lock, taken first thing
        in initialise, keeps each user to one running copy.
    */
    bool moreThanOneInstanceAllowed() override;

    /** Runs the start-up sequence. Without a display it writes why to the standard error stream and
        asks to quit with exit code 1, before it takes the lock or touches a file. A start while the
        same user's other copy runs hands that copy its command line (which brings its window
        forward) and asks to quit at once. From here on SIGTERM and SIGHUP end the program as the
        close button does, and later starts reach anotherInstanceStarted.
    */
    void initialise (const juce::String& commandLine) override;

    /** Destroys the main window, then lets the signals, the instance lock and the logger go. */
    void shutdown() override;

    /** A later start by the same user: un-minimises the main window and brings it to the front. The
        command line is ignored.
    */
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void memoryWarningReceived() override;
    bool backButtonPressed() override;

    /** The main window, or null before initialise and after shutdown. */
    MainWindow* getMainWindow() const noexcept;

    /** The font for English texts (EmbeddedTypefaces::getLatinFont). Copy it and set the height you need. */
    static const juce::Font& getLatinFont();

    /** The font for Chinese texts (EmbeddedTypefaces::getCjkFont). */
    static const juce::Font& getCjkFont();

    /** The start-up steps that touch files: logs "Path==" and the application-data folder (a
        diagnostic line, see DiagnosticLogger), then prepares its "VRX50" folder and unpacks the
        updater package into it. When the folder cannot be resolved (an empty path) only the log
        line is written.
    */
    static void prepareApplicationFiles (const juce::File& applicationDataFolder);

private:
    std::unique_ptr<DiagnosticLogger> diagnostics;
    std::unique_ptr<SingleInstanceLock> instanceLock;
    std::unique_ptr<QuitSignalHandler> quitSignals;
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HushwellApplication)
};

/** The running application's main window's content as the control panel, or null when there is no
    running HushwellApplication, no main window, no content or content of another class.
    Message thread only.
*/
MainComponent* getMainComponent();
