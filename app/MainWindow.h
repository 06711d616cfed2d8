#pragma once

#include "ButtonLookAndFeels.h"
#include "CustomTitleBarLookAndFeel.h"
#include "HushwellApplication.h"
#include "ProgramPopups.h"

/** The program's only top-level window: fixed size, with a drawn title bar (minimise and close) over a
    full-window background image. It owns the control panel as its content and, around it, the product
    name, the link status, the language menu, the update button, the factory-reset controls, the help
    hint and the update page, and it keeps the language and the "onopen" flag in the program's
    settings file. A 200 ms timer mirrors the panel's link state. Message thread only.
*/
class HushwellApplication::MainWindow : public juce::DocumentWindow,
                                        private juce::Timer
{
public:
    /** Creates the window with the given title and the control panel (which starts the device link),
        centres and shows it, then reads the settings file and sets up its controls in that language.
    */
    explicit MainWindow (const juce::String& title);

    /** Stops the timer and writes "lan" and "onopen" to the settings file. */
    ~MainWindow() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Asks the application to quit. */
    void closeButtonPressed() override;

    /** Applies the language chosen in the language selector to the window and the control panel and
        returns it (true for English); does nothing and returns false without a control panel.
    */
    bool applyLanguage();

    /** Opens the update page while the device is linked (or closes it when it is open). */
    void showUpdatePage();

    /** Closes the update page. */
    void hideUpdatePage();

    /** Opens or closes the language menu; does nothing while the update page is open. */
    void toggleLanguageMenu();

    /** Takes the language whose entry the highlight lies on, applies it and closes the menu. */
    void onLanguageChosen();

    /** The content as the control panel, or null. */
    MainComponent* getMainComponent() const;

    /** The language in use: true for English. */
    bool isEnglish() const noexcept             { return english; }

    /** Whether the update page was opened by the window itself; kept in the settings as "onopen". */
    bool wasAutoOpened() const noexcept         { return autoOpened; }

    /** The folder of the settings file: the application-data folder, or no folder when it cannot be
        resolved (then nothing is read or written).
    */
    static juce::PropertiesFile::Options getSettingsOptions();

private:
    void timerCallback() override;
    void showLinkState (bool isLinked);
    void showLinkText (bool isLinked, bool inEnglish);
    void placeResetControls();
    void setUpControls();

    juce::TextButton languageButton, resetButton, resetDoneMessage;
    TransparentButtonLookAndFeel languageButtonLookAndFeel;
    CustomtextButtonLookAndFeel resetButtonLookAndFeel;
    CustomtextButtonLookAndFeel_V1 resetDoneLookAndFeel;
    CustomPopupbox languagePopup;
    CustomTitleBarLookAndFeel titleBarLookAndFeel;
    PopupComponent helpPopup;
    juce::Component updatePage;

    bool english = false, linked = false, autoOpened = false;

    juce::Label linkStatusLabel, productLabel, chineseLabel, englishLabel, resetLabel;
    juce::Image backgroundImage, logoImage;
    juce::ImageButton languageIcon, updateButton, updatePageCloseButton, languageArrow, languageHighlight,
                      menuBackdrop, helpButton, microphoneIcon, statusBackground, linkedIcon, unlinkedIcon,
                      newVersionDot, resetIcon, pageOverlay;

    std::unique_ptr<juce::PropertiesFile> settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};
