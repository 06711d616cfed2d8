#pragma once

#include "UpdatePageHost.h"

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>

#include "FittedLinesLookAndFeel.h"
#include "UpdaterOutputLog.h"

/** The firmware update page, 274 x 264 pixels, built from the embedded layout "update_xml" when it
    first shows or a control is first asked for: the product name, a version line (the newer
    firmware on offer, or the device's own version), a progress bar, one of five stacked upgrade
    buttons, a tip and, after a run, a result icon and lines. Its upgrade buttons run the updater
    program on the downloaded firmware file and follow the updater's progress file every 500 ms to
    success or failure; the device's heartbeat is suspended meanwhile. It reaches the device only
    through its host. Message thread only.
*/
class updateComponent : public juce::Component,
                        private juce::Timer
{
public:
    /** Builds the page; it reaches the device through that host, which must outlive it. */
    explicit updateComponent (UpdatePageHost& hostToUse);

    /** Ends a running updater. */
    ~updateComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Takes the latest version on offer (a) and the device's version (b): a newer firmware is on offer
        when a is greater, and the version line shows a then, b otherwise. Returns whether a is newer.
    */
    bool compareVersions (juce::String a1, juce::String a2, juce::String a3,
                          juce::String b1, juce::String b2, juce::String b3);

    /** Shows the version view: the version line and the upgrade button it calls for. Until the
        update check has succeeded, the line says so in place of a version (VersionLine::decide).
    */
    void refreshPage();

    /** Whether a download of the firmware file has succeeded, so that the latest version is known;
        false at start. It takes effect at the next refreshPage.
    */
    void setUpdateCheckSucceeded (bool hasSucceeded) noexcept  { updateCheckSucceeded = hasSucceeded; }
    bool hasUpdateCheckSucceeded() const noexcept               { return updateCheckSucceeded; }

    /** Ends any run, restores the heartbeat, clears the result and deletes the progress file. */
    void resetPage();

    /** Shows the failed view (restoring the heartbeat and ending the updater). */
    void showUpgradeFailed();

    /** Shows the succeeded view (restoring the heartbeat and ending the updater). */
    void showUpgradeSucceeded();

    /** The button and tip texts in English or Chinese. */
    void applyEnglishTexts();
    void applyChineseTexts();

    /** Starts a run: shows it going and suspends the heartbeat; once the device has had its quiet
        time, launches the updater with the firmware file (asynchronously). A run that is going is left
        alone; an updater that cannot be started ends in the failed view.
    */
    void startUpgrade();

    bool isEnglish() const noexcept                     { return english; }
    void setEnglish (bool shouldBeEnglish) noexcept     { english = shouldBeEnglish; }
    bool hasSucceeded() const noexcept                  { return succeeded; }
    bool hasNewVersion() const noexcept                 { return newVersion; }
    bool isUpgrading() const noexcept                   { return upgrading; }
    bool isStarted() const noexcept                     { return started; }
    void clearStarted() noexcept                        { started = false; }
    void setDeviceLinked (bool isLinked) noexcept       { deviceLinked = isLinked; }

    /** The control of the layout with that id, as T, or null. Builds the layout if it is not built yet. */
    template <typename T>
    T* findControl (const juce::String& id)
    {
        buildLayout();
        return dynamic_cast<T*> (magicBuilder.findWidgetWithId (id));
    }

    /** The result lines below the progress bar. */
    const juce::Label& getResultLine (int index) const noexcept     { return index == 0 ? resultLine1 : resultLine2; }

    /** The line shown in place of the version line until the update check has succeeded. */
    const juce::Label& getCheckNotice() const noexcept               { return checkNotice; }

private:
    /** Which texts were applied last; until the layout is built they wait for it. */
    enum class Texts { none, english, chinese };

    /** One progress tick: reads the progress file and moves the bar or ends the run. */
    void timerCallback() override;

    void visibilityChanged() override;

    /** Builds the layout the first time the page shows or one of its controls is asked for, so a
        page that stays hidden costs no start-up time and holds no images; the texts applied before
        are applied to it then, with the same result as when they were applied.
    */
    void buildLayout();

    void showOnlyButton (const juce::String& id);
    void setButtonVisible (const juce::String& id, bool shouldBeVisible);
    void showResultIcon (const char* imageName, juce::Rectangle<int> bounds);
    void showResultLine (juce::Label& line, const juce::String& text, juce::Rectangle<int> bounds, const juce::Font& font);
    juce::Font resultFont() const;
    void launchUpdater();
    void restoreHeartbeat();
    void endUpdater();
    void endRun (bool success);

    UpdatePageHost& host;

    // Before the builder, so that it outlives the tip label that uses it.
    FittedLinesLookAndFeel tipLookAndFeel;
    vantor::MagicGUIState magicState;
    vantor::MagicGUIBuilder magicBuilder { magicState };
    juce::Label resultLine1, resultLine2, checkNotice;
    juce::String shownVersionMajor, shownVersionMinor, shownVersionPatch;
    juce::ChildProcess updater;
    UpdaterOutputLog updaterOutput;
    juce::ImageComponent resultIcon;
    juce::Image pageImage;
    bool english = false, succeeded = false, newVersion = false, upgrading = false, started = false,
         deviceLinked = false, finalCheck = false, updateCheckSucceeded = false;
    int modelCode = 0;
    int runCount = 0;
    bool layoutBuilt = false, englishTextsApplied = false;
    Texts lastTexts = Texts::none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (updateComponent)
};
