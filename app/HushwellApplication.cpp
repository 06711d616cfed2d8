#include "HushwellApplication.h"

#include "MainComponent.h"
#include "MainWindow.h"
#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>
#include "DiagnosticLogger.h"
#include "DisplayCheck.h"
#include "EmbeddedTypefaces.h"
#include "QuitSignalHandler.h"
#include "SingleInstanceLock.h"
#include "UpdaterPackage.h"

#include <iostream>
#include <thread>

HushwellApplication::HushwellApplication() = default;

HushwellApplication::~HushwellApplication()
{
    mainWindow.reset();
}

const juce::String HushwellApplication::getApplicationName()    { return applicationName; }
const juce::String HushwellApplication::getApplicationVersion() { return applicationVersion; }
// JUCE's own check is one lock file for the whole machine on Linux: it would let every start through
// once another user has run the program, and stop every start while any copy runs anywhere. The
// program's per-user lock (see initialise) keeps it to one copy instead.
bool HushwellApplication::moreThanOneInstanceAllowed()          { return true; }

const juce::Font& HushwellApplication::getLatinFont()  { return EmbeddedTypefaces::getLatinFont(); }
const juce::Font& HushwellApplication::getCjkFont()    { return EmbeddedTypefaces::getCjkFont(); }

void HushwellApplication::prepareApplicationFiles (const juce::File& applicationDataFolder)
{
    juce::Logger::writeToLog ("Path==" + applicationDataFolder.getFullPathName());

    if (applicationDataFolder == juce::File())
        return;

    const auto programFolder = applicationDataFolder.getChildFile ("VRX50");
    prepareProgramFolder (programFolder);
    installUpdaterPackage (programFolder);
}

void HushwellApplication::initialise (const juce::String& commandLine)
{
    diagnostics = std::make_unique<DiagnosticLogger>();

    // Without a display there is no window to show: the start ends before it takes the lock or
    // touches a file.
    if (const auto problem = DisplayCheck::check(); problem.isNotEmpty())
    {
        std::cerr << "vrx50: " << problem << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // A second start by the same user brings the running copy's window forward and ends here, before
    // it touches a file or shows a window.
    instanceLock = std::make_unique<SingleInstanceLock> (getApplicationName());

    if (instanceLock->isHeldElsewhere())
    {
        instanceLock->tellHolder (commandLine);
        instanceLock.reset();
        quit();
        return;
    }

    instanceLock->listenForLaterStarts ([this] (const juce::String& laterCommandLine) { anotherInstanceStarted (laterCommandLine); });

    // The session's close request ends the program as the close button does.
    quitSignals = std::make_unique<QuitSignalHandler> ([this] { systemRequestedQuit(); });

    // The first frame's slow ingredients are made while the updater package is installed, which
    // ends in a pause; the window waits for them only if they are not ready by then.
    std::thread firstFrame (MainWindow::prepareFirstFrame);
    prepareApplicationFiles (vantor::getApplicationDataFolder());
    firstFrame.join();

    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
    mainWindow->setOpaque (false);
}

void HushwellApplication::shutdown()
{
    mainWindow.reset();
    quitSignals.reset();
    instanceLock.reset();
    diagnostics.reset();
}

void HushwellApplication::anotherInstanceStarted (const juce::String&)
{
    if (mainWindow == nullptr)
        return;

    mainWindow->setMinimised (false);
    mainWindow->toFront (true);
}

void HushwellApplication::systemRequestedQuit()
{
    quit();
}

void HushwellApplication::memoryWarningReceived() {}

bool HushwellApplication::backButtonPressed()
{
    return false;
}

HushwellApplication::MainWindow* HushwellApplication::getMainWindow() const noexcept
{
    return mainWindow.get();
}

MainComponent* getMainComponent()
{
    auto* application = dynamic_cast<HushwellApplication*> (juce::JUCEApplicationBase::getInstance());

    if (application == nullptr)
        return nullptr;

    auto* window = application->getMainWindow();

    if (window == nullptr)
        return nullptr;

    return dynamic_cast<MainComponent*> (window->getContentComponent());
}
