/*
 * Builds the program's window around the control panel and keeps it in step with the device by
 * polling. The constructor makes the native window, reads the settings, sets up the controls,
 * starts the firmware download and last a repeating timer. A tick asks the panel whether the
 * device is linked: an unlinked tick clears the link state, while linked ticks first gather the
 * device's identity and then give its versions, with the downloaded ones, to the update page. A
 * chosen language sits in the language button's look-and-feel until applyLanguage spreads it to
 * the window, the panel and the page.
 */
#include "MainWindow.h"

#include "DrawnImages.h"
#include "FreedMemory.h"
#include "ImageButtonImages.h"
#include "LanguageText.h"
#include "MainComponent.h"
#include "ProgramSettingsFile.h"
#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>
#include "FirmwareDownload.h"
#include "UpdateServer.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

namespace
{
    constexpr int windowTitleBarHeight = 62;
    constexpr int tickPeriodMs = 200;
    // The same timer serves the link ticks and the reset message: while the message shows, its
    // period is stretched to this value, so the link is not polled for those two seconds.
    constexpr int resetDoneTickMs = 2000;
    constexpr int factoryResetPauseMs = 1500;
    // Must stay well below tickPeriodMs, so that a read started by one tick is over before the
    // next tick looks at linkTicks.
    constexpr int identityReadPauseMs = 20;
    // Identity reads made after a link before the versions are used. With one read per 200 ms
    // tick, the seventh linked tick is the first to compare versions, about 1.2 s after the first.
    constexpr int identityTicks = 6;

    const juce::Colour greyText (0xff808080);

    // Width and height are whole numbers because setUpControls casts them to int for the scaled
    // image; a fraction would make the drawing a rescale again.
    const juce::Rectangle<float> logoArea (12.0f, 17.0f, 93.0f, 27.0f);
    const char* const backgroundName = "background3x_png";

    // The window as it comes out, for the background made ahead: the 573 x 398 panel below the title
    // bar, inside JUCE's one-pixel border. Should it come out otherwise, the background is made again.
    constexpr int expectedWidth = 573 + 2, expectedHeight = 398 + windowTitleBarHeight + 2;

    juce::Image image (const char* name)
    {
        return vantor::Resources::getImage (name);
    }
}

// The folder name is the full path of the application-data folder. It is empty when that folder
// cannot be resolved, which the constructor tests before it opens the file.
juce::PropertiesFile::Options HushwellApplication::MainWindow::getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = HushwellApplication::applicationName;
    options.filenameSuffix = ".settings";
    options.folderName = vantor::getApplicationDataFolder().getFullPathName();
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.commonToAllUsers = false;
    options.processLock = nullptr;
    return options;
}

// Fetches the fonts and the scaled background before a window needs them. It helps only while the
// name and size given here, 575 x 462, match what setUpControls asks for.
void HushwellApplication::MainWindow::prepareFirstFrame()
{
    getLatinFont();
    getCjkFont();
    DrawnImages::makeAhead (backgroundName, expectedWidth, expectedHeight);
}

// The base class is told not to go on the desktop yet (the last argument), which leaves room to
// set the style first. Later steps depend on earlier ones: the content gives the window its size,
// the size gives the background its scale, and the settings give the controls their language.
HushwellApplication::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colours::transparentBlack, allButtons, false)
{
    languagePopup.setSize (104, 90);

    // Everything that shapes the native window is set before it exists, so it is made only once.
    setOpaque (false);
    setLookAndFeel (&titleBarLookAndFeel);
    setUsingNativeTitleBar (false);
    setTitleBarHeight (windowTitleBarHeight);
    setDropShadowEnabled (false);
    setTitleBarButtonsRequired (minimiseButton | closeButton, false);

    // Passing true makes the window take its size from the panel, plus title bar and border; the
    // centring below relies on that size.
    setContentOwned (new MainComponent(), true);
    setResizable (false, false);
    centreWithSize (getWidth(), getHeight());
    addToDesktop();
    setVisible (true);

    // Without a resolvable application-data folder there is no place for the file: the defaults hold.
    const auto options = getSettingsOptions();

    if (options.folderName.isNotEmpty())
        settings = ProgramSettingsFile::open (options);

    if (settings != nullptr)
    {
        // Read before setUpControls, which copies the language into the look-and-feels and writes
        // the first texts from it.
        english = settings->getBoolValue ("lan", false);
        autoOpened = settings->getBoolValue ("onopen", false);
    }

    setUpControls();
    startDownload();
    // Started last, so that no tick can find the controls half set up.
    startTimer (tickPeriodMs);
}

// The download is stopped first, waiting for its job to end, so nothing is still writing the
// firmware file when it is deleted at the end. The timer follows, so no tick runs during the
// teardown.
HushwellApplication::MainWindow::~MainWindow()
{
    stopDownloadPool();
    stopTimer();

    // JUCE requires that a look-and-feel is no longer used by a component when it is destroyed.
    // These are set back here so that the order in which the members are destroyed does not
    // matter.
    setLookAndFeel (nullptr);
    languageButton.setLookAndFeel (nullptr);
    resetButton.setLookAndFeel (nullptr);
    resetDoneMessage.setLookAndFeel (nullptr);

    if (settings != nullptr)
    {
        settings->setValue ("lan", english);
        settings->setValue ("onopen", autoOpened);
    }

    if (const auto folder = vantor::getApplicationDataFolder(); folder != juce::File())
        getLocalFirmwareFile (folder).deleteFile();
}

void HushwellApplication::MainWindow::startDownload()
{
    // Set before the folder is checked: without a folder it stays true for the whole run, and
    // handleVersions then never opens the update page by itself.
    downloadPending = true;

    // Without a resolvable application-data folder there is nowhere to keep the file.
    const auto folder = vantor::getApplicationDataFolder();

    if (folder == juce::File())
        return;

    // The result can be delivered after the window has gone; the safe pointer is null by then and
    // the result is dropped.
    juce::Component::SafePointer<MainWindow> window (this);
    downloadPool = std::make_unique<juce::ThreadPool> (1);
    // The pool owns the job and deletes it once it has run, as the last argument asks.
    downloadPool->addJob (new FirmwareDownloadJob (getFirmwareUrl (getUpdateServer()), getLocalFirmwareFile (folder),
                                                   [window] (const FirmwareDownloadResult& result)
                                                   {
                                                       if (window != nullptr)
                                                           window->downloadFinished (result);
                                                   }),
                          true);
}

// Interrupts the job and waits for it without a time limit, so this must not be called from the
// job's own thread, which would wait for itself. It may be called repeatedly: without a pool,
// because none was started or it was already let go, it does nothing.
void HushwellApplication::MainWindow::stopDownloadPool()
{
    if (downloadPool != nullptr)
    {
        downloadPool->removeAllJobs (true, -1);
        downloadPool.reset();
    }
}

// Takes the versions found by the download and tells the update page whether the check worked.
// After a failure downloadPending stays true, which keeps handleVersions from opening the page on
// its own.
void HushwellApplication::MainWindow::downloadFinished (const FirmwareDownloadResult& result)
{
    // The download runs once per start: its thread, idle from here on, is let go rather than left
    // waking twice a second for the rest of the run, and what it used goes back to the system.
    stopDownloadPool();
    FreedMemory::giveBack();

    latestVersionMajor = result.version.major;
    latestVersionMinor = result.version.minor;
    latestVersionPatch = result.version.patch;
    downloadPending = ! result.succeeded;
    updatePage.setUpdateCheckSucceeded (result.succeeded);

    if (! result.succeeded)
        if (auto* panel = getMainComponent())
            panel->clearUpdateCheckPending();

    // An open page in its version view shows the outcome at once, not only when opened again.
    if (updatePage.isVisible() && ! updatePage.isUpgrading() && ! updatePage.isStarted() && ! updatePage.hasSucceeded())
    {
        // Before the sixth identity read the device's version may still be incomplete, so the page
        // is refreshed without a comparison; a later tick hands the versions over.
        if (linkTicks >= identityTicks)
            handVersionsToPage();

        updatePage.refreshPage();
    }
}

// Needs the window's final size, for the background and the two children that cover the whole
// window. The control order matters for more than looks: a control in front takes the pointer from
// those behind it.
void HushwellApplication::MainWindow::setUpControls()
{
    // Decoded once and kept at the size they are drawn at: drawing them is a copy, not a rescale.
    backgroundImage = DrawnImages::atSize (backgroundName, getWidth(), getHeight());
    logoImage = DrawnImages::atSize ("logo3x_png", (int) logoArea.getWidth(), (int) logoArea.getHeight());

    nameControls();

    // The controls are added in this order, which is also their order from back to front.
    setUpLinkStatus();
    setUpUpdateControls();
    // This also runs applyLanguage, which writes the link text and gives the reset label its text,
    // font and bounds although that label is added only further down.
    setUpLanguageMenu();
    setUpHelpAndVersionDot();
    setUpResetControls();

    // Sends these controls' mouse events to the window's own mouseEnter, mouseUp and mouseExit,
    // which tell them apart by eventComponent. A control left out here gets no hover handling from
    // the window; the reset button is one.
    for (auto* control : std::initializer_list<juce::Component*> { &languageButton, &languageIcon, &languageArrow,
                                                                   &languageHighlight, &chineseLabel, &englishLabel,
                                                                   &menuBackdrop, &helpButton, &resetIcon, &resetLabel })
        control->addMouseListener (this, true);
}

void HushwellApplication::MainWindow::nameControls()
{
    const std::pair<juce::Component*, const char*> ids[] = {
        { &microphoneIcon, "microphoneIcon" }, { &productLabel, "productLabel" }, { &statusBackground, "statusBackground" },
        { &unlinkedIcon, "unlinkedIcon" }, { &linkedIcon, "linkedIcon" }, { &linkStatusLabel, "linkStatusLabel" },
        { &updateButton, "updateButton" }, { &updatePage, "updatePage" }, { &updatePageCloseButton, "updatePageCloseButton" },
        { &languageButton, "languageButton" }, { &languagePopup, "languagePopup" }, { &languageIcon, "languageIcon" },
        { &languageArrow, "languageArrow" }, { &languageHighlight, "languageHighlight" }, { &chineseLabel, "chineseLabel" },
        { &englishLabel, "englishLabel" }, { &menuBackdrop, "menuBackdrop" }, { &helpButton, "helpButton" },
        { &helpPopup, "helpPopup" }, { &newVersionDot, "newVersionDot" }, { &resetButton, "resetButton" },
        { &resetIcon, "resetIcon" }, { &resetLabel, "resetLabel" }, { &pageOverlay, "pageOverlay" },
        { &resetDoneMessage, "resetDoneMessage" }
    };

    for (const auto& [control, id] : ids)
        control->setComponentID (id);
}

// The call names juce::Component because ResizableWindow hides this method, in debug builds, with
// one that asserts against adding children directly. Added this way, a control can lie over the
// title bar; its bounds count from the window's top left corner, so a y below 62 is in the bar.
void HushwellApplication::MainWindow::addShown (juce::Component& control, juce::Rectangle<int> bounds)
{
    control.setBounds (bounds);
    juce::Component::addAndMakeVisible (control);
}

// Adds a control that stays invisible until an event or a tick shows it. The base class is named
// for the same reason as in addShown.
void HushwellApplication::MainWindow::addHidden (juce::Component& control, juce::Rectangle<int> bounds)
{
    control.setBounds (bounds);
    juce::Component::addChildComponent (control);
}

// The linked and unlinked icons share one place and both start hidden. showLinkState shows exactly
// one of them, so neither is seen until it first runs. The status label gets its text from
// showLinkText.
void HushwellApplication::MainWindow::setUpLinkStatus()
{
    setButtonImages (microphoneIcon, ImageFit::scaled, image ("microphone3x_png"));
    addShown (microphoneIcon, { 250, 8, 20, 20 });

    productLabel.setText ("VRX50", juce::dontSendNotification);
    productLabel.setFont (getLatinFont().withHeight (19.0f).boldened());
    addShown (productLabel, { 266, 8, 80, 20 });

    setButtonImages (statusBackground, ImageFit::ownSize, image ("blackbtn_png"));
    addShown (statusBackground, { 248, 32, 80, 22 });

    setButtonImages (unlinkedIcon, ImageFit::ownSize, image ("Status_icon_no1x_png"));
    addHidden (unlinkedIcon, { 252, 32, 22, 22 });

    setButtonImages (linkedIcon, ImageFit::ownSize, image ("Status_icon_yes1x_png"));
    addHidden (linkedIcon, { 252, 32, 22, 22 });

    addShown (linkStatusLabel, { 270, 33, 60, 22 });
}

void HushwellApplication::MainWindow::setUpUpdateControls()
{
    setButtonImages (updateButton, ImageFit::proportional, image ("update_png"), image ("updateOverImage_png"), image ("update_png"));
    updateButton.onClick = [this] { showUpdatePage(); };
    addShown (updateButton, { 459, 17, 26, 26 });

    // The page covers x 149 to 423 and y 93 to 357. Its close button and the help button lie
    // inside that area but are children of the window, so they have to be shown and hidden
    // together with the page.
    addHidden (updatePage, { 149, 93, 274, 264 });

    setButtonImages (updatePageCloseButton, ImageFit::proportional, image ("closeNormalImage_update_png"),
                     image ("closeOverImage_update_png"), image ("closeOverImage_update_png"));
    updatePageCloseButton.onClick = [this] { hideUpdatePage(); };
    addHidden (updatePageCloseButton, { 395, 105, 16, 16 });
}

void HushwellApplication::MainWindow::setUpLanguageMenu()
{
    // Has to come before applyLanguage, which reads the language from this look-and-feel and not
    // from the window's own flag.
    languageButtonLookAndFeel.english = english;
    languageButton.setLookAndFeel (&languageButtonLookAndFeel);
    addShown (languageButton, { 363, 17, 92, 26 });
    applyLanguage();

    addHidden (languagePopup, { 363, 17, 92, 90 });

    setButtonImages (languageIcon, ImageFit::proportional, image ("language1x_png"));
    addShown (languageIcon, { 370, 22, 16, 16 });

    setButtonImages (languageArrow, ImageFit::proportional, image ("dropdown3x_png"));
    addShown (languageArrow, { 433, 21, 20, 20 });

    setButtonImages (languageHighlight, ImageFit::proportional, image ("labelshade_png"));
    languageHighlight.onClick = [this] { onLanguageChosen(); };
    // Has no bounds until the pointer enters a language label; mouseEnter then lays it over that
    // label, so a click on the label lands on this button.
    addHidden (languageHighlight, {});

    chineseLabel.setText (juce::String::fromUTF8 (u8"简体中文"), juce::dontSendNotification);
    chineseLabel.setFont (getCjkFont().withHeight (16.0f));
    chineseLabel.setColour (juce::Label::textColourId, greyText);
    addHidden (chineseLabel, { 373, 50, 56, 17 });

    englishLabel.setText ("English", juce::dontSendNotification);
    englishLabel.setFont (getLatinFont().withHeight (16.0f));
    englishLabel.setColour (juce::Label::textColourId, greyText);
    addHidden (englishLabel, { 373, 77, 48, 17 });

    // The backdrop only catches the pointer: fully transparent, it needs no image (a button without
    // one draws nothing and is hit everywhere).
    addHidden (menuBackdrop, getLocalBounds());
}

void HushwellApplication::MainWindow::setUpHelpAndVersionDot()
{
    setButtonImages (helpButton, ImageFit::proportional, image ("questionNormalImage_png"), image ("questionOverImage_png"),
                     image ("questionNormalImage_png"), imageButtonOverlay, juce::Colours::transparentBlack);
    addHidden (helpButton, { 367, 105, 16, 16 });

    addHidden (helpPopup, {});

    setButtonImages (newVersionDot, ImageFit::proportional, image ("orangetip_png"));
    newVersionDot.onClick = [this] { showUpdatePage(); };
    // Overlaps the top right corner of the update button, whose right edge is at 485. A click on
    // the dot does not reach that button, which is why it has its own handler.
    addHidden (newVersionDot, { 480, 17, 6, 6 });
}

// The icon and the label lie in front of the button and take its clicks, so each starts the reset
// itself: the icon through onClick, the label through mouseUp.
void HushwellApplication::MainWindow::setUpResetControls()
{
    resetButtonLookAndFeel.english = english;
    resetButton.setLookAndFeel (&resetButtonLookAndFeel);
    resetButton.onClick = [this] { factoryReset(); };
    juce::Component::addAndMakeVisible (resetButton);

    setButtonImages (resetIcon, ImageFit::proportional, image ("reset_normal_png"), image ("reset_over_png"), image ("reset_over_png"));
    resetIcon.onClick = [this] { factoryReset(); };
    juce::Component::addAndMakeVisible (resetIcon);
    placeResetControls();

    resetLabel.setColour (juce::Label::textColourId, greyText);
    juce::Component::addAndMakeVisible (resetLabel);

    // The overlay's image is made when the page first opens.
    addHidden (pageOverlay, getLocalBounds());

    resetDoneMessage.setLookAndFeel (&resetDoneLookAndFeel);
    addHidden (resetDoneMessage, {});
}

// The right edge stays at 549 in both languages (430 + 119 and 457 + 92), so a change of language
// moves only the left edge and the icon. The label is placed in applyLanguage, and the two sets of
// positions have to change together.
void HushwellApplication::MainWindow::placeResetControls()
{
    resetIcon.setBounds (english ? juce::Rectangle<int> (440, 88, 14, 14) : juce::Rectangle<int> (466, 88, 14, 14));
    resetButton.setBounds (english ? juce::Rectangle<int> (430, 81, 119, 28) : juce::Rectangle<int> (457, 81, 92, 28));
}

//==============================================================================
void HushwellApplication::MainWindow::paint (juce::Graphics& g)
{
    g.drawImage (backgroundImage, getLocalBounds().toFloat());
    g.drawImage (logoImage, logoArea);

    g.setColour (greyText.withAlpha (0.4f));
    g.drawLine (497.0f, 23.0f, 497.0f, 38.0f, 1.0f);
}

// Asks the application to quit and leaves deleting the window to it.
void HushwellApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

// Null when there is no content or it is of another type. The callers test for it, as the timer
// and callbacks can run at any moment of the window's life.
MainComponent* HushwellApplication::MainWindow::getMainComponent() const
{
    return dynamic_cast<MainComponent*> (getContentComponent());
}

// Makes the language held by the language button's look-and-feel the current one everywhere.
// Returns true for English; false means Chinese, or that there was no panel and nothing was
// changed.
bool HushwellApplication::MainWindow::applyLanguage()
{
    auto* panel = getMainComponent();

    if (panel == nullptr)
        return false;

    const auto chosenEnglish = languageButtonLookAndFeel.english;

    showLinkText (panel->isLinked(), chosenEnglish);

    resetLabel.setText (LanguageText::pick (chosenEnglish, "Factory Reset", u8"恢复默认"), juce::dontSendNotification);
    resetLabel.setBounds (chosenEnglish ? juce::Rectangle<int> (458, 86, 80, 17) : juce::Rectangle<int> (486, 86, 52, 17));
    resetLabel.setFont (LanguageText::font (chosenEnglish, 16.0f));

    // The destructor saves this flag, so the choice holds for the next start.
    english = chosenEnglish;
    panel->setEnglish (chosenEnglish);
    panel->applyLanguage();
    updatePage.setEnglish (chosenEnglish);

    if (chosenEnglish)
        updatePage.applyEnglishTexts();
    else
        updatePage.applyChineseTexts();

    return chosenEnglish;
}

//==============================================================================
void HushwellApplication::MainWindow::toggleLanguageMenu()
{
    if (updatePage.isVisible())
        return;

    const auto opening = ! languagePopup.isVisible();
    languageButtonLookAndFeel.hideBackground = opening;

    menuBackdrop.setVisible (opening);
    languagePopup.setVisible (opening);

    // Each toFront puts its control above the ones before it, so the order of these calls is the
    // stacking: labels, then the selector, then its icon and arrow. The argument false leaves the
    // keyboard focus where it is.
    chineseLabel.toFront (false);
    englishLabel.toFront (false);
    languageButton.toFront (false);

    // The selector's box image is opaque: its icon and arrow stay in front of it.
    languageIcon.toFront (false);
    languageArrow.toFront (false);

    chineseLabel.setVisible (opening);
    englishLabel.setVisible (opening);

    setButtonImages (languageArrow, ImageFit::proportional, image (opening ? "Dropon_png" : "dropdown3x_png"));

    // onLanguageChosen changes the language just before it closes the menu, so this is where the
    // reset button's look and place catch up with it.
    resetButtonLookAndFeel.english = english;
    placeResetControls();

    if (! opening)
        languageHighlight.setVisible (false);

    languageButton.repaint();
}

void HushwellApplication::MainWindow::onLanguageChosen()
{
    // The highlight's position tells which label was chosen: mouseEnter puts it 3 pixels above the
    // label. The Chinese label at y 50 gives 47 and the English one at 77 gives 74. Both places
    // must use the same offset.
    const auto chinese = languageHighlight.getY() == chineseLabel.getY() - 3;
    languageButtonLookAndFeel.english = ! chinese;
    languageButton.setLookAndFeel (&languageButtonLookAndFeel);
    languageButton.repaint();

    // Runs before the menu closes, because toggleLanguageMenu places the reset controls by the
    // language set here.
    applyLanguage();
    toggleLanguageMenu();
}

// Runs the menu by hovering: entering the selector opens it, entering a label highlights it, and
// entering the backdrop, which means the pointer left the menu, closes it. Entries into the window
// itself arrive here too, so the source is compared with each control.
void HushwellApplication::MainWindow::mouseEnter (const juce::MouseEvent& event)
{
    auto* source = event.eventComponent;

    if (languagePopup.isVisible())
    {
        if (source == &chineseLabel || source == &englishLabel)
        {
            auto* label = static_cast<juce::Label*> (source);
            label->setColour (juce::Label::textColourId, juce::Colours::white);
            languageHighlight.setBounds (366, label->getY() - 3, 82, 24);
            languageHighlight.setVisible (true);
            languageHighlight.toFront (false);
        }
        else if (source == &menuBackdrop)
        {
            toggleLanguageMenu();
        }
    }

    if (source == &helpButton && ! helpPopup.isVisible())
    {
        // The popup is sized at each showing because the English text needs 133 pixels of height
        // and the Chinese 64.
        helpPopup.setBounds (233, 132, 286, english ? 133 : 64);
        helpPopup.english = english;
        helpPopup.setVisible (true);
        helpPopup.toFront (false);
    }

    // Also reached in the same call that has just closed the menu. It does not open again then,
    // since the source is the backdrop and not the selector.
    if (! languagePopup.isVisible())
    {
        juce::Logger::writeToLog ("language");

        if (source == &languageButton || source == &languageIcon || source == &languageArrow)
            toggleLanguageMenu();

        // Keeps the backdrop directly behind the popup; in front of it, it would catch the pointer
        // over the menu and close it.
        menuBackdrop.toBehind (&languagePopup);
    }

    if (linked && ! updatePage.isVisible() && (source == &resetLabel || source == &resetIcon))
    {
        resetLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        setButtonImages (resetIcon, ImageFit::proportional, image ("reset_over_png"));
    }
}

// A label has no click callback, so its click is taken here. The label also stays in front when
// the update page opens, hence the test for the page.
void HushwellApplication::MainWindow::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &resetLabel && ! updatePage.isVisible() && linked)
        factoryReset();
}

void HushwellApplication::MainWindow::mouseExit (const juce::MouseEvent& event)
{
    auto* source = event.eventComponent;

    if (source == &languageHighlight)
    {
        chineseLabel.setColour (juce::Label::textColourId, greyText);
        englishLabel.setColour (juce::Label::textColourId, greyText);
        languageHighlight.setVisible (false);
    }

    if (source == &helpButton && helpPopup.isVisible())
        helpPopup.setVisible (false);

    // Done whether or not the device is linked, so a link lost while the pointer is over the
    // control does not leave it highlighted.
    if (source == &resetLabel || source == &resetIcon)
    {
        resetLabel.setColour (juce::Label::textColourId, greyText);
        setButtonImages (resetIcon, ImageFit::proportional, image ("reset_normal_png"), image ("reset_over_png"), image ("reset_over_png"));
    }
}

//==============================================================================
void HushwellApplication::MainWindow::showUpdatePage()
{
    auto* panel = getMainComponent();

    if (panel == nullptr || ! panel->isLinked())
        return;

    if (updatePage.isVisible())
    {
        hideUpdatePage();
        return;
    }

    // An open language menu would stay above the page and could change the language under it.
    if (languagePopup.isVisible())
        toggleLanguageMenu();

    newVersionDot.setVisible (false);
    updatePage.setVisible (true);
    updatePageCloseButton.setVisible (true);
    helpButton.setVisible (true);
    updatePage.refreshPage();

    if (! pageOverlay.getNormalImage().isValid())
        setButtonImages (pageOverlay, ImageFit::scaled, DrawnImages::atSize ("overlay_normal_png", getWidth(), getHeight()));

    pageOverlay.setVisible (true);
    // toBehind places a control directly behind the given one. The overlay goes under the page,
    // then the button under the overlay, then the icon between the two, so the icon stays in front
    // of its button and the overlay keeps clicks from both.
    pageOverlay.toBehind (&updatePage);
    resetButton.toBehind (&pageOverlay);
    resetIcon.toBehind (&pageOverlay);

    // The title bar's buttons stay above the overlay: the window can always be closed.
    for (auto* button : { getMinimiseButton(), getCloseButton() })
        if (button != nullptr)
            button->toFront (false);
}

void HushwellApplication::MainWindow::hideUpdatePage()
{
    autoOpened = false;

    pageOverlay.setVisible (false);
    updatePageCloseButton.setVisible (false);
    helpButton.setVisible (false);
    // With the help button hidden there may be no mouse exit to close its popup, so it is closed
    // here.
    helpPopup.setVisible (false);

    // Always hidden: whoever calls this wants the page closed.
    updatePage.setVisible (false);
    updatePage.resetPage();

    // Opening the page hid the dot; it returns while a newer version is still on offer. When the
    // page closes because the link was lost, showLinkState hides it again in the same tick.
    if (updatePage.hasNewVersion())
        newVersionDot.setVisible (true);
}

//==============================================================================
void HushwellApplication::MainWindow::timerCallback()
{
    auto* panel = getMainComponent();

    if (panel == nullptr)
        return;

    // showResetDone set the timer to 2000 ms, so this tick marks the end of the message. The
    // normal period is restored, and the link is looked at again on the next tick.
    if (resetDoneMessage.isVisible())
    {
        resetDoneMessage.setVisible (false);
        startTimer (tickPeriodMs);
        return;
    }

    if (! panel->isLinked())
    {
        showUnlinkedTick (*panel);
        return;
    }

    linked = true;

    // A page that is already open answers the pending check, so handleVersions need not open it
    // later.
    if (updatePage.isVisible())
        panel->clearUpdateCheckPending();

    // The identity is read a moment after the tick, which gives replies still on their way the time
    // to arrive; the message thread does not wait meanwhile.
    if (linkTicks < identityTicks)
    {
        identityRead.callAfter (identityReadPauseMs, [this] { readDeviceIdentity(); });
        return;
    }

    handleVersions (*panel);
}

// Puts the link state back to its start, so that a new link goes through all its identity reads
// again. An upgrade in progress is left alone; one that was started but is no longer running is
// shown as failed, and a page merely open is closed.
void HushwellApplication::MainWindow::showUnlinkedTick (MainComponent& panel)
{
    linked = false;
    linkTicks = 0;
    identityRead.cancel();
    deviceVersionMajor = deviceVersionMinor = deviceVersionPatch = {};

    if (updatePage.isVisible() && ! updatePage.isUpgrading())
    {
        if (updatePage.isStarted())
            updatePage.showUpgradeFailed();
        else
            hideUpdatePage();
    }

    // handleVersions sets this flag on a linked tick once an upgrade has succeeded. Clearing it
    // here makes the closing happen once for each time it is set.
    if (updatePage.hasSucceeded() && panel.getClosePageOnUnlink())
    {
        hideUpdatePage();
        panel.setClosePageOnUnlink (false);
    }

    showLinkState (false);
}

// Copies the model and version from the panel, each read replacing the one before, so late replies
// are still picked up. One missing part is enough to drop the whole version: "1", "" and "6"
// become 0.0.0, not 1.0.6.
void HushwellApplication::MainWindow::readDeviceIdentity()
{
    auto* panel = getMainComponent();

    // A link lost during the pause leaves the identity unread; the next unlinked tick starts over.
    if (panel == nullptr || ! panel->isLinked())
        return;

    modelCode = panel->getModelCode();
    deviceVersionMajor = panel->getDeviceVersionMajor();
    deviceVersionMinor = panel->getDeviceVersionMinor();
    deviceVersionPatch = panel->getDeviceVersionPatch();

    // Missing version replies count as 0.0.0.
    if (deviceVersionMajor.isEmpty() || deviceVersionMinor.isEmpty() || deviceVersionPatch.isEmpty())
        deviceVersionMajor = deviceVersionMinor = deviceVersionPatch = "0";

    deviceMajor = deviceVersionMajor.getIntValue();
    deviceMinor = deviceVersionMinor.getIntValue();
    devicePatch = deviceVersionPatch.getIntValue();
    // Counts only reads that were completed; one given up because the link was lost does not bring
    // the comparison nearer.
    ++linkTicks;
}

// The first three arguments are the newest version, the last three the device's. With no model
// reported the newest is given as 0.0.0, so no download is offered to an unknown device. Model
// code 11 leads to no comparison here.
void HushwellApplication::MainWindow::handVersionsToPage()
{
    if (modelCode == 0)
        updatePage.compareVersions ("0", "0", "0", deviceVersionMajor, deviceVersionMinor, deviceVersionPatch);
    else if (modelCode == 1)
        updatePage.compareVersions (latestVersionMajor, latestVersionMinor, latestVersionPatch,
                                    deviceVersionMajor, deviceVersionMinor, deviceVersionPatch);
}

// Runs on every linked tick after the identity reads. It compares the versions, opens the page
// when the device calls for it, updates the link display and settles the outcome of an upgrade.
// The automatic openings wait for a successful download.
void HushwellApplication::MainWindow::handleVersions (MainComponent& panel)
{
    handVersionsToPage();

    if (! downloadPending)
    {
        if (deviceMajor == 0 && deviceMinor == 0 && devicePatch == 0)
        {
            // A device without a version and without a model is left looking unlinked.
            if (modelCode == 0)
                return;

            if (! updatePage.isVisible())
                showUpdatePage();
        }

        // Each part is tested by itself: 1.0.6 passes, 1.0.7 does not.
        if (deviceMajor <= 1 && deviceMinor <= 0 && devicePatch <= 6 && panel.isUpdateCheckPending())
        {
            // Cleared before the page is shown: showUpdatePage is a switch, and a second call on
            // the next tick would close the page again.
            panel.clearUpdateCheckPending();
            juce::Logger::writeToLog (juce::String (deviceMajor) + juce::String (deviceMinor) + juce::String (devicePatch));
            autoOpened = true;
            showUpdatePage();
        }
    }

    newVersionDot.setVisible (updatePage.hasNewVersion());
    // The first time a new link is shown as linked by a tick; during the identity reads the icons
    // and buttons keep their unlinked state.
    showLinkState (true);

    // While the language menu is open the page is left as it is; the outcome of an upgrade is
    // settled on a later tick.
    if (languagePopup.isVisible())
        return;

    if (! updatePage.isUpgrading())
    {
        if (updatePage.hasSucceeded())
        {
            updatePage.showUpgradeSucceeded();
        }
        else if (updatePage.isStarted())
        {
            // The dot was just set from hasNewVersion, so here it means that the device still has
            // an older version after an upgrade was started, which counts as a failure. Moving the
            // line that sets the dot would break this test.
            if (newVersionDot.isVisible())
            {
                updatePage.showUpgradeFailed();
            }
            else
            {
                updatePage.refreshPage();
                updatePage.clearStarted();
            }
        }
    }

    if (updatePage.hasSucceeded())
        panel.setClosePageOnUnlink (true);
}

void HushwellApplication::MainWindow::showLinkState (bool isLinked)
{
    updateButton.setEnabled (isLinked);
    resetIcon.setEnabled (isLinked);
    resetButton.setEnabled (isLinked);
    linkedIcon.setVisible (isLinked);
    unlinkedIcon.setVisible (! isLinked);
    updatePage.setDeviceLinked (isLinked);

    // Only the unlinked case touches the dot; while linked it belongs to handleVersions and the
    // page.
    if (! isLinked)
        newVersionDot.setVisible (false);

    showLinkText (isLinked, english);
}

// The button, the icon and the label all come here, so the link is checked in this one place. The
// message is shown from the callback, not from the return value, which tells only that the command
// was accepted.
void HushwellApplication::MainWindow::factoryReset()
{
    auto* panel = getMainComponent();

    if (panel == nullptr || ! panel->isLinked())
        return;

    // The reset's pause is the device's: nothing else is written to it meanwhile. The message tells
    // of a reset the device was sent, so it shows only once the command was written and the pause
    // is over.
    const juce::Component::SafePointer<MainWindow> window (this);

    panel->factoryReset (factoryResetPauseMs, [window] (bool written)
    {
        if (window != nullptr && written)
            window->showResetDone();
    });
}

void HushwellApplication::MainWindow::showResetDone()
{
    resetDoneLookAndFeel.english = english;
    // Both widths are centred in the 575 pixel window: 171 + 232 / 2 and 209 + 156 / 2 both give
    // 287.
    resetDoneMessage.setBounds (english ? juce::Rectangle<int> (171, 201, 232, 49) : juce::Rectangle<int> (209, 201, 156, 49));
    resetDoneMessage.setVisible (true);
    resetDoneMessage.toFront (false);
    // Restarting the timer drops the tick that was due within 200 ms, which would otherwise hide
    // the message almost at once.
    startTimer (resetDoneTickMs);
}

void HushwellApplication::MainWindow::showLinkText (bool isLinked, bool inEnglish)
{
    // Asked for at every tick of the link timer: the font is looked up only when the text changes.
    if (shownLinkText == std::make_pair (isLinked, inEnglish))
        return;

    // Remembers link and language together, so a change in either one updates both font and text.
    shownLinkText = std::make_pair (isLinked, inEnglish);
    linkStatusLabel.setFont (LanguageText::font (inEnglish, 16.0f));
    linkStatusLabel.setText (isLinked ? LanguageText::pick (inEnglish, "Linked", u8"已连接")
                                      : LanguageText::pick (inEnglish, "No Link", u8"未连接"),
                             juce::dontSendNotification);
}
