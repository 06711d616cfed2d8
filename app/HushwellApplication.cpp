#include "HushwellApplication.h"

#include "MainComponent.h"
#include "MainWindow.h"
#include "AppDataFolder.h"
#include "EmbeddedTypefaces.h"
#include "UpdaterPackage.h"

HushwellApplication::HushwellApplication() = default;

HushwellApplication::~HushwellApplication()
{
    mainWindow.reset();
}

const juce::String HushwellApplication::getApplicationName()    { return applicationName; }
const juce::String HushwellApplication::getApplicationVersion() { return applicationVersion; }
bool HushwellApplication::moreThanOneInstanceAllowed()          { return false; }

const juce::Font& HushwellApplication::getLatinFont()  { return EmbeddedTypefaces::getLatinFont(); }
const juce::Font& HushwellApplication::getCjkFont()    { return EmbeddedTypefaces::getCjkFont(); }

void HushwellApplication::prepareApplicationFiles (const juce::File& applicationDataFolder)
{
    juce::Logger::outputDebugString ("Path==" + applicationDataFolder.getFullPathName());

    if (applicationDataFolder == juce::File())
        return;

    const auto programFolder = applicationDataFolder.getChildFile ("VRX50");
    prepareProgramFolder (programFolder);
    installUpdaterPackage (programFolder);
}

void HushwellApplication::initialise (const juce::String&)
{
    prepareApplicationFiles (getApplicationDataFolder());

    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EmbeddedTypefaces::useAsDefaultTypeface (lookAndFeel);

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
    mainWindow->setOpaque (false);
}

void HushwellApplication::shutdown()
{
    mainWindow.reset();
}

void HushwellApplication::anotherInstanceStarted (const juce::String&) {}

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
