/*
 * Drives the update page through an updater run: startUpgrade() suspends the heartbeat,
 * launchUpdater() starts the child process after the quiet time, timerCallback() polls the
 * progress file and endRun() shows the outcome. The layout's controls exist only once the page has
 * first shown, so texts applied earlier are remembered and applied again then. The flag upgrading
 * and the counter runCount decide whether a delayed start still counts. Success, failure and reset
 * each restore the heartbeat and end the updater.
 */
#include "updateComponent.h"

#include "BinaryData.h"
#include "DrawnImages.h"
#include "FirmwareDownload.h"
#include "FirmwareVersionCompare.h"
#include "LanguageText.h"
#include "ProgressFileReader.h"
#include "VersionLine.h"
#include <vantor_gui_magic/Core/vantor_ApplicationDataFolder.h>

#include <vantor_gui_magic/Core/vantor_Resources.h>

namespace
{
    constexpr int progressTickMs = 500;
    constexpr int updaterStartDelayMs = 20;   // after the device's quiet time
    // Longer than the ordinary tick, to give the updater time to follow its "100%" with a result
    // line.
    constexpr int finalCheckTickMs = 1500;

    const juce::Colour versionColour (0xffbbbcbf);
    const juce::Colour tipColour (0xff909197);

    // The version line's place, across the page's width as the progress bar and the buttons.
    const juce::Rectangle<int> checkNoticeBounds (32, 88, 210, 17);

    const char* const upgradeButtonIds[] = { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no",
                                             "updatebtn_no", "updatebtn_ing" };

    // Both return an empty juce::File for an unresolved folder, never a path from the root.
    juce::File updaterProgram (const juce::File& applicationDataFolder)
    {
        if (applicationDataFolder == juce::File())
            return {};

        return applicationDataFolder.getChildFile ("VRX50/pack/VX50.exe");
    }

    void deleteProgressFile()
    {
        const auto file = ProgressFileReader::locate();

        if (file != juce::File())
            file.deleteFile();
    }
}

updateComponent::updateComponent (UpdatePageHost& hostToUse)
    : host (hostToUse)
{
    setSize (274, 264);
    addChildComponent (resultLine1);
    addChildComponent (resultLine2);
    addChildComponent (checkNotice);
    // Without the label's default border the text has the full 210 by 17 pixels of its box.
    checkNotice.setBorderSize ({});
    checkNotice.setJustificationType (juce::Justification::centred);
    checkNotice.setLookAndFeel (&tipLookAndFeel);
    resultIcon.setImagePlacement (juce::RectanglePlacement::centred);

    // Both triggers lead to the same start; startUpgrade() itself turns away a call made while a
    // run is going.
    magicState.addTrigger ("beginUpdate", [this] { startUpgrade(); });
    magicState.addTrigger ("againUpdate", [this] { startUpgrade(); });
}

updateComponent::~updateComponent()
{
    // A run still going ends with the page, its updater killed. A delayed start that comes due
    // afterwards finds its SafePointer null and does nothing.
    stopTimer();
    endUpdater();
    resultLine1.setVisible (false);

    if (layoutBuilt)
        if (auto* progress = findControl<juce::Slider> ("progressSlider"))
            if (progress->getValue() != 0.0)
                progress->setValue (0.0, juce::sendNotificationAsync);
}

void updateComponent::paint (juce::Graphics& g)
{
    // Made when the page first shows, at the size it is drawn at.
    if (pageImage.getBounds() != getLocalBounds())
        pageImage = DrawnImages::atSize ("updatecom_png", getWidth(), getHeight());

    g.drawImage (pageImage, getLocalBounds().toFloat());
}

void updateComponent::visibilityChanged()
{
    if (isVisible())
        buildLayout();
}

void updateComponent::buildLayout()
{
    if (layoutBuilt)
        return;

    // Must be set before the texts are applied below, since both text methods return early without
    // it. It also keeps a later showing of the page from building the layout twice.
    layoutBuilt = true;
    magicBuilder.registerJUCELookAndFeels();
    magicBuilder.registerJUCEFactories();
    magicState.setGuiValueTree (BinaryData::update_xml);
    magicBuilder.createGUI (*this);

    // The slider only displays progress, so the user must not be able to drag it.
    if (auto* progress = findControl<juce::Slider> ("progressSlider"))
        progress->setEnabled (false);

    // Only the English texts set the tip's justification, which the Chinese ones leave as it is.
    const auto textsToShow = lastTexts;

    // This call sets lastTexts to English, which is why the value was copied first. When English
    // and then Chinese were chosen before the first showing, both are replayed in that order: the
    // justification stays from the first, the wording from the second.
    if (englishTextsApplied)
        applyEnglishTexts();

    if (textsToShow == Texts::chinese)
        applyChineseTexts();
}

void updateComponent::resized()
{
    // The constructor's setSize() already leads here, before the builder has a layout to update.
    if (layoutBuilt)
        magicBuilder.updateLayout();

    // Only a starting place: showResultLine() gives the label new bounds with each text.
    resultLine1.setBounds (120, 131, 170, 16);
    checkNotice.setBounds (checkNoticeBounds);
}

//==============================================================================
bool updateComponent::compareVersions (juce::String a1, juce::String a2, juce::String a3,
                                       juce::String b1, juce::String b2, juce::String b3)
{
    // The version shown follows the verdict: with 1.3.0 judged newer than 1.2.5 the page keeps
    // 1.3.0, otherwise 1.2.5. Nothing is redrawn here; refreshPage() joins the stored parts with
    // dots.
    newVersion = FirmwareVersionCompare::isNewer ({ a1, a2, a3 }, { b1, b2, b3 });
    shownVersionMajor = newVersion ? a1 : b1;
    shownVersionMinor = newVersion ? a2 : b2;
    shownVersionPatch = newVersion ? a3 : b3;
    return newVersion;
}

// Redraws the page from the stored state and hides the result of any earlier run. A change to the
// check result, the versions or the language flag shows only once this is called.
void updateComponent::refreshPage()
{
    resultIcon.setVisible (false);
    resultLine1.setVisible (false);
    resultLine2.setVisible (false);

    if (auto* product = findControl<juce::Label> ("productName"))
    {
        product->setText ("VRX50", juce::dontSendNotification);
        product->setFont (LanguageText::font (true, 19.0f).boldened());
        product->setColour (juce::Label::textColourId, juce::Colours::white);
    }

    const auto line = VersionLine::decide (updateCheckSucceeded, newVersion, english);

    if (auto* number = findControl<juce::Label> ("checkMcuNum"))
    {
        number->setText (shownVersionMajor + "." + shownVersionMinor + "." + shownVersionPatch, juce::dontSendNotification);
        number->setFont (LanguageText::font (false, 16.0f));
        number->setColour (juce::Label::textColourId, versionColour);
        number->setVisible (line.showsVersion);
    }

    if (auto* caption = findControl<juce::Label> ("checkMcu"))
    {
        // Caption and notice stand in for each other: whichever is not in use is emptied as well
        // as hidden, so the two texts never overlap.
        caption->setText (line.showsVersion ? line.text : juce::String(), juce::dontSendNotification);
        caption->setFont (LanguageText::font (english, 17.0f));
        caption->setColour (juce::Label::textColourId, versionColour);
        caption->setVisible (line.showsVersion);
    }

    // The notice needs the whole width; the caption's box holds only a word or two.
    checkNotice.setText (line.showsVersion ? juce::String() : line.text, juce::dontSendNotification);
    checkNotice.setFont (LanguageText::font (english, 17.0f));
    checkNotice.setColour (juce::Label::textColourId, versionColour);
    checkNotice.setVisible (! line.showsVersion);

    showOnlyButton (line.button);
}

// Brings the page to rest from any stage of a run. Clearing upgrading also calls off a start still
// waiting for the quiet time, because the delayed callback tests that flag. The buttons are left
// as they are; refreshPage() sets them.
void updateComponent::resetPage()
{
    stopTimer();
    finalCheck = false;
    endUpdater();
    restoreHeartbeat();

    upgrading = false;
    started = false;
    succeeded = false;

    resultLine1.setVisible (false);
    resultLine2.setVisible (false);
    resultIcon.setVisible (false);

    if (auto* progress = findControl<juce::Slider> ("progressSlider"))
        progress->setValue (0.0, juce::sendNotificationAsync);

    // Comes after endUpdater(), since an updater still running could write the file anew.
    deleteProgressFile();
}

void updateComponent::showUpgradeFailed()
{
    restoreHeartbeat();
    endUpdater();
    showResultIcon ("alertcircle1x_png", english ? juce::Rectangle<int> (92, 122, 12, 12) : juce::Rectangle<int> (104, 122, 12, 12));

    for (const auto* id : { "updatebtn_repare", "updatebtn_ing", "updatebtn_no" })
        setButtonVisible (id, false);

    // Exactly one of the two retry buttons shows, chosen by whether a device is linked at the
    // moment of failure.
    setButtonVisible ("updatebtn_again", deviceLinked);
    setButtonVisible ("updatebtn_again_no", ! deviceLinked);

    if (english)
    {
        showResultLine (resultLine1, "Upgrade Failed!", { 108, 121, 75, 16 }, resultFont());
        showResultLine (resultLine2, "Please unplug and try again", { 75, 135, 190, 16 }, resultFont());
    }
    else
    {
        showResultLine (resultLine1, juce::String::fromUTF8 (u8"升级失败"), { 120, 121, 54, 16 }, resultFont());
        showResultLine (resultLine2, juce::String::fromUTF8 (u8"请拔插后重试"), { 104, 135, 160, 16 }, resultFont());
    }

    succeeded = false;
    upgrading = false;
}

void updateComponent::showUpgradeSucceeded()
{
    restoreHeartbeat();
    endUpdater();
    showOnlyButton ("updatebtn_no");
    showResultIcon ("checkcontained1x_png", english ? juce::Rectangle<int> (83, 122, 12, 12) : juce::Rectangle<int> (65, 122, 12, 12));

    if (english)
    {
        showResultLine (resultLine1, "update success!", { 99, 121, 100, 16 }, resultFont());
        showResultLine (resultLine2, "Please unplug and experience the device", { 43, 135, 195, 16 }, resultFont());
    }
    else
    {
        showResultLine (resultLine1, juce::String::fromUTF8 (u8"升级成功！请拔插设备后体验"), { 81, 121, 132, 16 }, resultFont());
        resultLine2.setVisible (false);
    }

    succeeded = true;
    // The next refreshPage() then says "Latest version:" with the grey button instead of offering
    // the same upgrade again, provided the check has succeeded. The stored version parts stay, so
    // the number of the firmware just offered remains on show.
    newVersion = false;
    upgrading = false;
    started = false;
}

void updateComponent::applyEnglishTexts()
{
    // Stays set when Chinese texts follow, because the justification set here outlasts them;
    // buildLayout() relies on it to replay both. The flag english, which picks the result texts,
    // is not touched by this method.
    englishTextsApplied = true;
    lastTexts = Texts::english;

    if (! layoutBuilt)
        return;

    const std::pair<const char*, const char*> texts[] = {
        { "updatebtn_repare", "Upgrade" }, { "updatebtn_again", "Re-Upgrade" }, { "updatebtn_again_no", "Re-Upgrade" },
        { "updatebtn_ing", "upgrading..." }, { "updatebtn_no", "Upgrade" }
    };

    for (const auto& [id, text] : texts)
        if (auto* button = findControl<juce::Button> (id))
            button->setButtonText (text);

    if (auto* tip = findControl<juce::Label> ("tipText"))
    {
        tip->setText ("Tip: Do not unplug or exit the software\nduring the upgrade process", juce::dontSendNotification);
        tip->setJustificationType (juce::Justification::topLeft);
        tip->setColour (juce::Label::textColourId, tipColour);
        tip->setFont (LanguageText::font (true, 16.0f));

        // Each line keeps a row of its own and is squeezed rather than wrapped, so both show whole.
        tip->setLookAndFeel (&tipLookAndFeel);
    }
}

void updateComponent::applyChineseTexts()
{
    lastTexts = Texts::chinese;

    if (! layoutBuilt)
        return;

    const std::pair<const char*, const char*> texts[] = {
        { "updatebtn_repare", u8"立即升级" }, { "updatebtn_again", u8"再次升级" }, { "updatebtn_again_no", u8"再次升级" },
        { "updatebtn_ing", u8"正在升级中..." }, { "updatebtn_no", u8"立即升级" }
    };

    // The literals are UTF-8 bytes and need fromUTF8(): juce::String's plain char constructor
    // expects ASCII.
    for (const auto& [id, text] : texts)
        if (auto* button = findControl<juce::Button> (id))
            button->setButtonText (juce::String::fromUTF8 (text));

    if (auto* tip = findControl<juce::Label> ("tipText"))
    {
        tip->setText (juce::String::fromUTF8 (u8"tip：升级过程中请勿进行拔插、退出软件等\n操作"), juce::dontSendNotification);
        tip->setColour (juce::Label::textColourId, tipColour);
        tip->setFont (LanguageText::font (false, 16.0f));

        // The first line is wider than the box: squeezed on its own row instead of wrapped, it and
        // the second line both show whole.
        tip->setLookAndFeel (&tipLookAndFeel);
    }
}

//==============================================================================
void updateComponent::startUpgrade()
{
    // Without this, a second trigger would suspend the heartbeat again and start another run over
    // the first.
    if (upgrading)
        return;

    for (const auto* id : { "updatebtn_repare", "updatebtn_again", "updatebtn_no" })
        setButtonVisible (id, false);

    setButtonVisible ("updatebtn_ing", true);
    resultLine1.setVisible (false);
    resultLine2.setVisible (false);
    resultIcon.setVisible (false);

    upgrading = true;
    started = true;
    finalCheck = false;

    // The updater starts once the device has had its quiet time after the heartbeat, and 20 ms
    // more; the window goes on meanwhile. A run reset or begun again by then does not start it.
    const auto run = ++runCount;
    host.suspendHeartbeat ([page = juce::Component::SafePointer<updateComponent> (this), run]
    {
        juce::Timer::callAfterDelay (updaterStartDelayMs, [page, run]
        {
            // If run 1 is reset and run 2 begins during the quiet time, the first callback holds 1
            // while runCount is 2, so only the second launches. The upgrading test covers a reset
            // with no new run after it.
            if (page != nullptr && page->upgrading && page->runCount == run)
                page->launchUpdater();
        });
    });
}

void updateComponent::launchUpdater()
{
    modelCode = host.getModelCode();
    juce::Logger::writeToLog (">>>>>>>" + juce::String (modelCode) + ">>>>>>>");

    // Without an application-data folder there is no updater, no firmware file and no progress file.
    const auto folder = vantor::getApplicationDataFolder();

    // Each early exit goes through showUpgradeFailed(). A bare return would leave the heartbeat
    // suspended and upgrading set, and startUpgrade() would then refuse every later attempt.
    if (folder == juce::File())
    {
        juce::Logger::outputDebugString ("no application-data folder: the updater is not started");
        showUpgradeFailed();
        return;
    }

    const auto program = updaterProgram (folder);
    // As an array, each path stays one argument even when it contains blanks; the joined form
    // below is only for the log.
    const juce::StringArray command { program.getFullPathName(), getLocalFirmwareFile (folder).getFullPathName() };
    juce::Logger::writeToLog ("Path==" + command.joinIntoString (" "));

    // A result left by an earlier run must not end this one.
    deleteProgressFile();

    // What the updater prints (why a run failed, among others) goes to the diagnostic log.
    if (! program.existsAsFile() || ! updater.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        // Neither the timer nor the output thread runs for this attempt yet, so the failure is
        // shown directly instead of through endRun().
        showUpgradeFailed();
        return;
    }

    updaterOutput.follow (updater);

    startTimer (progressTickMs);
}

// One poll: the final check when due, then the file, then whether the updater is gone. The file
// comes before the updater's end so that a result written just before exit still counts: "success
// 1" from a process that has already ended is a success, not a failure.
void updateComponent::timerCallback()
{
    auto* progress = findControl<juce::Slider> ("progressSlider");
    const auto progressFile = ProgressFileReader::locate();

    // Taken before the file is read: an updater that had ended by then has written all it will.
    const auto updaterEnded = ! updater.isRunning();

    if (finalCheck)
    {
        juce::Logger::writeToLog ("specialbl");
        finalCheck = false;

        // The bar reached 100 on an earlier tick. If the last line is still exactly "100%", no
        // result has followed and the run ends as failed. Anything else, such as "success 1", goes
        // on to the ordinary reading below.
        if (ProgressFileReader::readLastLine (progressFile) == "100%")
        {
            juce::Logger::writeToLog ("stoptimer");
            endRun (false);
            return;
        }
    }

    juce::String lastLine;

    // Until the updater has created its file, the bar and its text simply stay as they are.
    if (progressFile.existsAsFile())
    {
        lastLine = ProgressFileReader::readLastLine (progressFile);
        const auto reading = ProgressFileReader::parse (lastLine);
        const auto unreadable = reading.kind == ProgressFileReader::Reading::Kind::unreadable;
        juce::Logger::writeToLog (unreadable ? juce::String ("progress line unreadable") : juce::String (reading.percent));

        if (reading.kind == ProgressFileReader::Reading::Kind::failed || reading.kind == ProgressFileReader::Reading::Kind::succeeded)
        {
            endRun (reading.kind == ProgressFileReader::Reading::Kind::succeeded);
            return;
        }

        // A line that says nothing (half written, garbled) leaves the bar at the last good percentage.
        if (progress != nullptr && ! unreadable)
        {
            progress->setValue (reading.percent, juce::dontSendNotification);
            // The text is taken from the slider rather than from the reading, so it shows the
            // value after the slider has applied its own range and step.
            showResultLine (resultLine1, juce::String (progress->getValue()) + "%", { 120, 121, 40, 16 },
                            LanguageText::font (false, 14.0f));
        }
    }

    // A run whose updater is gone without a result has failed; it is never left showing progress.
    if (updaterEnded)
    {
        endRun (false);
        return;
    }

    // A full bar is not yet a success; only a "success 1" line is. So the run is kept open for one
    // more look.
    if (progress != nullptr && progress->getValue() == 100.0)
    {
        juce::Logger::writeToLog (lastLine);
        finalCheck = true;
        // Starting a running timer replaces its interval: from here on the ticks come every 1500
        // ms instead of every 500 ms.
        startTimer (finalCheckTickMs);
    }
}

// Ends a run that the timer was polling. The method called last restores the heartbeat and ends
// the updater, killing it if it is still running, even when it has already reported success.
void updateComponent::endRun (bool success)
{
    stopTimer();
    finalCheck = false;
    deleteProgressFile();

    if (auto* progress = findControl<juce::Slider> ("progressSlider"))
        progress->setValue (success ? 100.0 : 0.0, juce::sendNotificationAsync);

    if (success)
        showUpgradeSucceeded();
    else
        showUpgradeFailed();
}

//==============================================================================
void updateComponent::showOnlyButton (const juce::String& id)
{
    // Every button is set, not just the chosen one, so whatever showed before is hidden. An id
    // that is not in the list hides all five.
    for (const auto* buttonId : upgradeButtonIds)
        setButtonVisible (buttonId, id == buttonId);
}

void updateComponent::setButtonVisible (const juce::String& id, bool shouldBeVisible)
{
    // A call made before the layout holds the button has no effect and, unlike the texts, is not
    // remembered for later.
    if (auto* button = findControl<juce::Button> (id))
        button->setVisible (shouldBeVisible);
}

void updateComponent::showResultIcon (const char* imageName, juce::Rectangle<int> bounds)
{
    const auto image = vantor::Resources::getImage (imageName);

    // juce::Image equality asks whether both share the same pixel data, not whether the pixels
    // match, so the test is cheap and skips setting the same image again.
    if (! (resultIcon.getImage() == image))
        resultIcon.setImage (image);

    resultIcon.setBounds (bounds);

    // The constructor does not add the icon. The first result adds it, still hidden, and later
    // results find it already in place.
    if (resultIcon.getParentComponent() != this)
        addChildComponent (resultIcon);

    resultIcon.setVisible (true);
}

void updateComponent::showResultLine (juce::Label& line, const juce::String& text, juce::Rectangle<int> bounds,
                                      const juce::Font& font)
{
    line.setText (text, juce::dontSendNotification);
    line.setBounds (bounds);
    line.setFont (font);
    line.setColour (juce::Label::textColourId, versionColour);
    line.setVisible (true);
}

juce::Font updateComponent::resultFont() const
{
    return LanguageText::font (english, 14.0f);
}

void updateComponent::restoreHeartbeat()
{
    // resetPage() calls this without knowing whether a run had suspended the heartbeat, which
    // relies on the host ignoring a restore when it is already going.
    host.restoreHeartbeat();
}

// The order matters: finish() waits without a time limit for the output streams to close, so with
// the updater still running it would hold up the message thread. When no updater was ever
// followed, it returns at once.
void updateComponent::endUpdater()
{
    if (updater.isRunning())
        updater.kill();

    updaterOutput.finish();
}
