#include <gtest/gtest.h>

#include "HushwellApplication.h"
#include "MainComponent.h"
#include "MainWindow.h"
#include "EmbeddedTypefaces.h"
#include "support/TemporaryFolder.h"

// The application object is driven by hand here, as JUCE's start-up would drive it.
struct HushwellApplicationFixture : public ::testing::Test
{
    TemporaryFolder temporary;
    ScopedEnvironmentVariable config { "XDG_CONFIG_HOME", temporary.getFolder().getFullPathName().toRawUTF8() };
    ScopedEnvironmentVariable runtime { "XDG_RUNTIME_DIR", temporary.getFolder().getFullPathName().toRawUTF8() };
    HushwellApplication application;
};

TEST_F (HushwellApplicationFixture, NamesAndSingleInstance)
{
    EXPECT_EQ (application.getApplicationName(), "VRX50 Noise Cancellation Tool");
    EXPECT_EQ (application.getApplicationVersion(), "1.0.1");
    // JUCE's machine-wide check is off: the program's own lock keeps each user to one copy.
    EXPECT_TRUE (application.moreThanOneInstanceAllowed());
    EXPECT_FALSE (application.backButtonPressed());
}

TEST_F (HushwellApplicationFixture, MainComponentIsFoundOnlyWhileTheWindowHoldsIt)
{
    EXPECT_EQ (getMainComponent(), nullptr);

    application.initialise ({});

    auto* window = application.getMainWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "VRX50 Noise Cancellation Tool");
    EXPECT_TRUE (window->isVisible());
    EXPECT_FALSE (window->isOpaque());
    EXPECT_NE (getMainComponent(), nullptr);
    EXPECT_EQ (getMainComponent(), window->getContentComponent());

    window->setContentOwned (new juce::Component(), false);
    EXPECT_EQ (getMainComponent(), nullptr);

    application.shutdown();
    EXPECT_EQ (application.getMainWindow(), nullptr);
    EXPECT_EQ (getMainComponent(), nullptr);
}

TEST_F (HushwellApplicationFixture, InitialiseSetsUpFilesAndTheDefaultFont)
{
    application.initialise ({});

    EXPECT_TRUE (temporary.getFolder().getChildFile ("VRX50/pack/VX50.exe").existsAsFile());

    // The default font resolves to the embedded face, plain and bold; the name it was set up with is
    // "SimHei", since setting that name again (a change would drop the typeface) keeps it.
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    lookAndFeel.setDefaultSansSerifTypefaceName ("SimHei");
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (16.0f)), EmbeddedTypefaces::getCjk());
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (16.0f, juce::Font::bold)), EmbeddedTypefaces::getCjk());

    application.shutdown();
}
