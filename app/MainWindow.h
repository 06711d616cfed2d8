#pragma once

#include "ButtonLookAndFeels.h"
#include "CustomTitleBarLookAndFeel.h"
#include "HushwellApplication.h"
#include "OneShotTimer.h"
#include "PanelUpdatePageHost.h"
#include "ProgramPopups.h"
#include "updateComponent.h"

#include <optional>
#include <utility>

struct FirmwareDownloadResult;

/** The program's only top-level window: fixed size, with a drawn title bar (minimise and close) over a
    full-window background image. It owns the control panel as its content and, around it, the product
    name, the link status, the language menu, the update button, the factory-reset controls, the help
    hint and the update page, and it keeps the language and the "onopen" flag in the program's
    settings file. At start it downloads the firmware file on a worker thread; a 200 ms timer mirrors
    the panel's link state, hands the device's and the file's versions to the update page and opens
    the page by itself for a device with old firmware. Message thread only.
*/
class HushwellApplication::MainWindow : public juce::DocumentWindow,
                                        private juce::Timer
{
public:
    /** Creates the window with the given title and the control panel (which starts the device link),
        centres and shows it, then reads the settings file and sets up its controls in that language.
    */
    explicit MainWindow (const juce::String& title);

    /** Stops the download and the timer, writes "lan" and "onopen" to the settings file and deletes
        the downloaded firmware file.
    */
    ~MainWindow() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Asks the application to quit. */
    void closeButtonPressed() override;

    /** Applies the language chosen in the language selector to the window and the control panel and
        returns it (true for English); does nothing and returns false without a control panel.
    */
    bool applyLanguage();

    /** Opens the update page while the device is linked, closing an open language menu first (or
        closes the page when it is open).
    */
    void showUpdatePage();

    /** Closes the update page. */
    void hideUpdatePage();

    /** Opens or closes the language menu; does nothing while the update page is open. */
    void toggleLanguageMenu();

    /** Takes the language whose entry the highlight lies on, applies it and closes the menu. */
    void onLanguageChosen();

    /** Resets the linked device to its factory settings and, once the command was written and its
        1500 ms pause on the link is over, shows the success message for one 2000 ms tick. Returns at
        once.
    */
    void factoryReset();

    /** Hands the download's outcome to the window (message thread): the latest version on offer,
        whether the update check succeeded (an open page shows it at once) and, after a failure, the
        end of the panel's pending update check.
    */
    void downloadFinished (const FirmwareDownloadResult& result);

    /** The update page. */
    updateComponent& getUpdatePage() noexcept   { return updatePage; }

    /** True until the firmware file has been downloaded and read. */
    bool isDownloadPending() const noexcept     { return downloadPending; }

    /** The content as the control panel, or null. */
    MainComponent* getMainComponent() const;

    /** The language in use: true for English. */
    bool isEnglish() const noexcept             { return english; }

    /** The linked ticks whose identity read has been done, since the link came up (0 while unlinked);
        from the sixth on each tick hands the versions on and may open the update page.
    */
    int getLinkTicks() const noexcept           { return linkTicks; }

    /** Whether the update page was opened by the window itself; kept in the settings as "onopen". */
    bool wasAutoOpened() const noexcept         { return autoOpened; }

    /** The folder of the settings file: the application-data folder, or no folder when it cannot be
        resolved (then nothing is read or written).
    */
    static juce::PropertiesFile::Options getSettingsOptions();

    /** Makes ahead what the window's first frame needs and takes long to make: the embedded fonts and
        the background at the window's size. Any thread, before the window exists; the window uses
        what it finds.
    */
    static void prepareFirstFrame();

private:
    void timerCallback() override;
    void showUnlinkedTick (MainComponent& panel);
    void readDeviceIdentity();
    void showResetDone();
    void handleVersions (MainComponent& panel);

    /** The latest version on offer and the device's to the page, by the device's model code. */
    void handVersionsToPage();
    void showLinkState (bool isLinked);
    void showLinkText (bool isLinked, bool inEnglish);
    void placeResetControls();

    /** Makes the window's controls, in their order from back to front. */
    void setUpControls();
    void nameControls();
    void setUpLinkStatus();
    void setUpUpdateControls();
    void setUpLanguageMenu();
    void setUpHelpAndVersionDot();
    void setUpResetControls();

    /** Adds a control as a child at the given bounds, shown or hidden. */
    void addShown (juce::Component& control, juce::Rectangle<int> bounds);
    void addHidden (juce::Component& control, juce::Rectangle<int> bounds);
    void startDownload();

    /** Asks a running download to stop, waits for it and lets the pool's thread go. */
    void stopDownloadPool();

    std::unique_ptr<juce::ThreadPool> downloadPool;
    juce::String latestVersionMajor, latestVersionMinor, latestVersionPatch;
    juce::String deviceVersionMajor, deviceVersionMinor, deviceVersionPatch;
    int modelCode = 0, linkTicks = 0;
    int deviceMajor = 0, deviceMinor = 0, devicePatch = 0;

    juce::TextButton languageButton, resetButton, resetDoneMessage;
    TransparentButtonLookAndFeel languageButtonLookAndFeel;
    CustomtextButtonLookAndFeel resetButtonLookAndFeel;
    CustomtextButtonLookAndFeel_V1 resetDoneLookAndFeel;
    CustomPopupbox languagePopup;
    CustomTitleBarLookAndFeel titleBarLookAndFeel;
    PopupComponent helpPopup;
    PanelUpdatePageHost updatePageHost { *this };
    updateComponent updatePage { updatePageHost };

    bool english = false, linked = false, downloadPending = false, autoOpened = false;

    juce::Label linkStatusLabel, productLabel, chineseLabel, englishLabel, resetLabel;
    std::optional<std::pair<bool, bool>> shownLinkText;   // linked, in English
    juce::Image backgroundImage, logoImage;
    juce::ImageButton languageIcon, updateButton, updatePageCloseButton, languageArrow, languageHighlight,
                      menuBackdrop, helpButton, microphoneIcon, statusBackground, linkedIcon, unlinkedIcon,
                      newVersionDot, resetIcon, pageOverlay;

    std::unique_ptr<juce::PropertiesFile> settings;
    OneShotTimer identityRead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
