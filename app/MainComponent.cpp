/*
 * Runs the control panel: it builds the controls, keeps the device link and holds the gain and
 * noise-cancelling state shown on screen. A link-up starts a timed sequence of queries, during
 * which replies are queued; once it ends they are applied and the panel is enabled. User actions
 * change the local state and view first and then send a command, while replies change the same
 * state and view through handleReply. The visibility of the on and off controls doubles as the
 * switch state that many methods read, so it must be updated before they run.
 */
#include "MainComponent.h"

#include "BinaryData.h"
#include "ControlPanelLogic.h"
#include "HushwellApplication.h"
#include "ImageButtonImages.h"
#include "LanguageText.h"
#include "DeviceProtocol.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

namespace
{
    // Wait before a gain is sent when the value field is not being edited.
    constexpr int gainDebounceMs = 60;
    // Longer wait while the value field is open, leaving time to finish typing a number such as
    // 100 after its first digit.
    constexpr int gainEditDebounceMs = 1000;
    constexpr int heartbeatSuspendPauseMs = 500;
    // Passed to setHeartbeat to arm the heartbeat; stopHeartbeat passes 0 to suspend it.
    constexpr int16_t heartbeatArmedValue = 700;
    // Longest wait for a first paint before the connect queries go out anyway.
    constexpr int firstFrameWaitLimitMs = 250;

    const juce::Identifier gainChangeTrigger ("gain_change");
    // findGainSlider looks the slider up by this id in the GUI built from magic_xml, so the two
    // must agree.
    const juce::String gainSliderId ("slider_gain");
}

MainComponent::MainComponent()
{
    // setSize calls resized at once, so resized has to work before the GUI below has been built.
    setSize (573, 398);

    // The looks, factories and trigger are registered first so that they exist when createGUI
    // turns the XML into components.
    magicBuilder.registerJUCELookAndFeels();
    magicBuilder.registerJUCEFactories();
    magicState.addTrigger (gainChangeTrigger, [this] { gainChanged(); });
    magicState.setGuiValueTree (BinaryData::magic_xml);
    magicBuilder.createGUI (*this);

    knobOnImage       = vantor::Resources::getImage ("off1x_png");
    knobOffImage      = vantor::Resources::getImage ("off1x_png");
    switchTrackImage  = vantor::Resources::getImage ("blackbtn_png");
    thumbOnImage      = vantor::Resources::getImage ("Sliderbutton_png");
    thumbOffImage     = vantor::Resources::getImage ("Slideno1X_png");
    sliderTrackImage  = vantor::Resources::getImage ("sliderbackground_png");
    minusNormalImage  = vantor::Resources::getImage ("reduce_normal_png");
    minusOverImage    = vantor::Resources::getImage ("reduce_over_png");
    minusDownImage    = vantor::Resources::getImage ("reduce_down_png");
    plusNormalImage   = vantor::Resources::getImage ("increase_normal_png");
    plusOverImage     = vantor::Resources::getImage ("increase_over_png");
    plusDownImage     = vantor::Resources::getImage ("increase_down_png");

    // The value field's editor takes its caret and selection colours from this look, which
    // updateGainLabel gives to the label.
    labelLookAndFeel.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xfff6b436));
    labelLookAndFeel.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff30333f));

    const std::pair<juce::Component*, const char*> controls[] = {
        { &titleLabel, "titleLabel" }, { &offButton, "offButton" }, { &offSwitch, "offSwitch" },
        { &gainLabel, "gainLabel" }, { &minusButton, "minusButton" }, { &plusButton, "plusButton" },
        { &onButton, "onButton" }, { &onSwitch, "onSwitch" }, { &onLabel, "onLabel" }, { &offLabel, "offLabel" }
    };

    for (const auto& [control, id] : controls)
        control->setComponentID (id);

    for (auto* control : std::initializer_list<juce::Component*> { &titleLabel, &offButton, &offSwitch, &gainLabel,
                                                                   &minusButton, &plusButton })
        addAndMakeVisible (control);

    // Added without being shown, so the panel begins with the off half of the switch visible.
    for (auto* control : std::initializer_list<juce::Component*> { &onButton, &onSwitch, &onLabel, &offLabel })
        addChildComponent (control);

    // Whichever half of the switch is visible, knob or track, a click flips the state.
    for (auto* button : { &offSwitch, &onSwitch, &onButton, &offButton })
        button->onClick = [this] { toggleNoiseCancel(); };

    minusButton.onClick = [this] { decreaseGain(); };
    plusButton.onClick = [this] { increaseGain(); };

    // The label makes a new editor each time it opens, so the restrictions and the listener have
    // to be set again here. Three digits are enough for 100; the listener leads to
    // textEditorTextChanged.
    gainLabel.onEditorShow = [this]
    {
        if (auto* editor = gainLabel.getCurrentTextEditor())
        {
            editor->setInputRestrictions (3, "0123456789");
            editor->setJustification (juce::Justification::centred);
            editor->addListener (this);
        }
    };

    gainLabel.onTextChange = [this]
    {
        // A field left empty would show no gain at all; it falls back to the lowest one. Sending
        // no notification keeps this from calling itself again.
        if (onButton.isVisible() && gainLabel.getText().isEmpty())
            gainLabel.setText ("1", juce::dontSendNotification);
    };

    offLabel.setVisible (offButton.isVisible());
    onLabel.setVisible (onButton.isVisible());

    // Each switch label lies on its knob, in front of the panel's other controls.
    onLabel.setAlwaysOnTop (true);
    offLabel.setAlwaysOnTop (true);

    // Unlinked until the device links, and drawn so from the first frame: the switch, its track, the
    // minus and plus buttons and the off thumb have their images before the connect sequence runs.
    updateButtonImages();
    updateSliderLookAndFeel();
    setEnabled (false);

    // Comes after the controls are set up, because link events and replies act on them.
    connectProduct();
    updateGainLabel();

    juce::Logger::writeToLog ("Maincomponent");
}

MainComponent::~MainComponent()
{
    // The label must let go of labelLookAndFeel before that object is destroyed with the panel.
    gainLabel.setLookAndFeel (nullptr);
}

//==============================================================================
void MainComponent::paint (juce::Graphics& g)
{
    // A faint line, one pixel high, along the panel's top edge.
    g.setColour (juce::Colour (0xff555555).withAlpha (0.2f));
    g.fillRect (0, 0, getWidth(), 1);

    // handleConnectionChange reads this to decide whether the queries must wait for a paint.
    firstFramePainted = true;

    // This frame reaches the screen as soon as painting ends; the waiting sequence follows it.
    if (awaitingFirstFrame)
        sequencePause.callAfter (0, [this] { runConnectSequence(); });
}

void MainComponent::resized()
{
    magicBuilder.updateLayout();

    const auto h = getHeight();
    // The switch track covers x 45 to 109. The off knob fills its left half (45 to 77) and the on
    // knob its right half (77 to 109), with each 30 pixel label inset by one pixel on its knob.
    titleLabel.setBounds (40, 30, 281, 27);
    offButton.setBounds (45, 70, 32, 32);
    onButton.setBounds (77, 70, 32, 32);
    offLabel.setBounds (46, 70, 30, 30);
    onLabel.setBounds (78, 70, 30, 30);
    offSwitch.setBounds (45, 76, 64, 20);
    onSwitch.setBounds (45, 76, 64, 20);
    // At the panel's height of 398 the value field starts at y 207 and the step buttons at 132 * 2
    // - 20 = 244.
    gainLabel.setBounds (220, h / 2 + 8, 133, 78);
    minusButton.setBounds (164, (h / 3) * 2 - 20, 32, 32);
    plusButton.setBounds (377, (h / 3) * 2 - 20, 32, 32);
}

// Besides the panel's own clicks this receives those of its children while the listener added in
// armAfterConnectQueries is in place. The switch labels lie over the knobs and take their clicks,
// so a click on a label has to toggle here.
void MainComponent::mouseDown (const juce::MouseEvent& event)
{
    auto* source = event.originalComponent;

    if (source == &onLabel || source == &offLabel)
        toggleNoiseCancel();
    else if (source == &gainLabel && onButton.isVisible())
        showGainEditor();
}

void MainComponent::showGainEditor()
{
    gainLabel.showEditor();

    if (auto* editor = gainLabel.getCurrentTextEditor())
    {
        // showEditor selects the whole text; clearing the selection makes the first typed digit
        // insert itself instead of replacing the number.
        editor->setCaretPosition (0);
        editor->setHighlightedRegion ({});
    }
}

void MainComponent::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != gainLabel.getCurrentTextEditor() || ! onButton.isVisible())
        return;

    const auto edit = ControlPanelLogic::applyGainFieldRules (editor.getText());

    // Setting the text without a change message keeps this method from being called again for its
    // own correction.
    if (edit.text != editor.getText())
        editor.setText (edit.text, false);

    // Typing "250" leaves "100" in the field and moves the slider to 100. The gain itself is taken
    // over in gainChanged.
    if (auto* slider = findGainSlider())
        slider->setValue (edit.sliderValue, juce::sendNotificationAsync);
}

//==============================================================================
juce::Slider* MainComponent::findGainSlider() const
{
    // Gives null when the GUI has no component with this id or it is not a slider; callers test
    // for that.
    return dynamic_cast<juce::Slider*> (magicBuilder.findWidgetWithId (gainSliderId));
}

void MainComponent::connectProduct()
{
    // The old link is destroyed before the new one is made; assignment alone would construct the
    // second while the first still existed.
    deviceComm.reset();
    deviceComm = std::make_unique<DeviceComm> (DeviceProtocol::kDeviceVendorId, DeviceProtocol::kDeviceProductIdA);
    // Both callbacks are set before start, so the link's first report already has a receiver.
    deviceReplyCallback = onDeviceReply;
    deviceConnectionCallback = onDeviceConnectionChanged;
    deviceComm->start();
    juce::Logger::writeToLog ("connectproduct");
}

void MainComponent::handleConnectionChange (bool connected)
{
    if (! connected)
    {
        resetAfterLinkLoss();
        return;
    }

    // The sequence's writes and pauses go out alone: a heartbeat armed at an earlier link-up stays
    // silent until the sequence arms it again, and replies wait for the sequence's end.
    deviceComm->setHeartbeatHeld (true);
    // From here handleReply queues what arrives instead of applying it.
    sequenceRunning = true;
    updateCheckPending = true;

    // The window's first frame goes out before the queries: a panel on screen that has not been
    // painted yet starts the sequence from its first paint, or after a short wait should none come.
    if (isShowing() && ! firstFramePainted)
    {
        // paint sees this flag and starts the sequence itself, ahead of the time limit. A panel
        // that is not showing may not be painted, so it does not wait.
        awaitingFirstFrame = true;
        sequencePause.callAfter (firstFrameWaitLimitMs, [this] { runConnectSequence(); });
        return;
    }

    runConnectSequence();
}

void MainComponent::runConnectSequence()
{
    // Cleared so that later paints do not start the sequence again.
    awaitingFirstFrame = false;
    // Each run gets its own number. If the link drops during run 3 the counter moves to 4 and the
    // next link-up runs as 5, so a late completion from run 3 no longer matches and is ignored.
    const auto sequence = ++connectSequence;
    // The completion may arrive after the panel is gone; the safe pointer is null by then.
    const juce::Component::SafePointer<MainComponent> panel (this);
    const auto& queries = ControlPanelLogic::getConnectQueries();

    // The queries and their pauses go to the link's writer at once and in order: each one is written
    // when the one before it and its pauses (the link's 60 ms, the sequence's 100 ms) are over. Once
    // the last pause has passed the heartbeat is armed.
    for (size_t index = 0; index < queries.size(); ++index)
    {
        DeviceComm::WriteDone whenDone;

        // The last query alone reports back. With seven queries of 60 + 100 ms each, that is about
        // 1120 ms after the first, and the panel is enabled 200 ms later. The reported flag is not
        // looked at.
        if (index + 1 == queries.size())
            whenDone = [panel, sequence] (bool)
            {
                if (panel != nullptr && panel->sequenceRunning && panel->connectSequence == sequence)
                    panel->armAfterConnectQueries();
            };

        deviceComm->sendQuery (queries[index].command, queries[index].value, ControlPanelLogic::kConnectQueryPauseMs,
                               std::move (whenDone));
    }
}

void MainComponent::armAfterConnectQueries()
{
    // A link-up after an earlier one: a finished update page closes at the next unlink.
    if (heartbeatActive)
        closePageOnUnlink = true;

    // Armed at every link-up, also when an update had suspended the heartbeat.
    deviceComm->setHeartbeat (heartbeatArmedValue);
    deviceComm->setHeartbeatHeld (false);
    // Link loss leaves this set, which is how the next link-up knows an earlier one took place,
    // unless stopHeartbeat has cleared it.
    heartbeatActive = true;

    updateButtonImages();
    applyLanguage();
    // The controls enabled here still do not respond, because the panel around them stays disabled
    // until the pause below is over.
    setSwitchEnabled (true);
    // Listening to nested children too brings clicks on the labels to mouseDown;
    // resetAfterLinkLoss removes the listener.
    addMouseListener (this, true);
    setGainControlsEnabled (onButton.isVisible());

    sequencePause.callAfter (ControlPanelLogic::kEnablePauseMs, [this]
    {
        // Linked from here on: the window reads the device's identity only once the replies to
        // the queries have been applied.
        linked = true;
        setEnabled (true);
        endSequence();
    });
}

void MainComponent::endSequence()
{
    // Must be cleared before the loop, or handleReply would queue every reply again.
    sequenceRunning = false;

    // Moves the queue into a local list and leaves the member empty for the next sequence. Replies
    // are applied in order of arrival, so the latest value wins.
    const auto replies = std::exchange (deferredReplies, {});

    for (const auto& reply : replies)
        handleReply (reply.command, reply.value, reply.word3, reply.word4, reply.word5);
}

// Undoes a link-up at whatever stage it had reached: stops the sequence, shows the switch as off
// and disables the panel.
void MainComponent::resetAfterLinkLoss()
{
    sequencePause.cancel();
    // Makes a completion still on its way from the cancelled sequence count as outdated.
    ++connectSequence;
    sequenceRunning = false;
    awaitingFirstFrame = false;
    deferredReplies.clear();

    // A cancelled sequence leaves the heartbeat armed as it was; its writes are dropped without a device.
    deviceComm->setHeartbeatHeld (false);

    linked = false;
    noiseCancelOn = false;

    if (auto* slider = findGainSlider())
        slider->setValue (ControlPanelLogic::kMinGain, juce::sendNotificationAsync);

    // Needs noiseCancelOn cleared first, since the visible half of the switch follows from it.
    updateNoiseCancelView();
    setSwitchEnabled (false);
    removeMouseListener (this);
    updateButtonImages();
    applyLanguage();
    setEnabled (false);

    // The version texts are emptied, while the model code and product information keep their last
    // values.
    deviceVersionMajor = {};
    deviceVersionMinor = {};
    deviceVersionPatch = {};
}

void MainComponent::handleReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5)
{
    // Replies to the connect queries are applied once the sequence has ended.
    if (sequenceRunning)
    {
        deferredReplies.push_back ({ command, value, word3, word4, word5, 0 });
        return;
    }

    // The known model code goes in with the reply. Each field that comes back filled is applied
    // below; an empty one leaves the panel's state as it is.
    const auto replyEffect = ControlPanelLogic::interpretReply (command, value, word3, word4, word5, modelCode);

    if (replyEffect.productInfo)
    {
        juce::Logger::writeToLog (">>>>>>" + replyEffect.productInfo->first + replyEffect.productInfo->second
                                  + replyEffect.productInfo->third + ">>>>>>>");
        productInfo1 = replyEffect.productInfo->first;
        productInfo2 = replyEffect.productInfo->second;
        productInfo3 = replyEffect.productInfo->third;
    }

    if (replyEffect.modelCode)
        modelCode = *replyEffect.modelCode;

    if (replyEffect.firmwareVersion)
    {
        deviceVersionMajor = replyEffect.firmwareVersion->first;
        deviceVersionMinor = replyEffect.firmwareVersion->second;
        deviceVersionPatch = replyEffect.firmwareVersion->third;
    }

    if (replyEffect.gain)
    {
        // Stored before the switch state is applied, because updateNoiseCancelView also refreshes
        // the gain label. A reply with gain 40 thus shows 40 at once, and the slider follows
        // asynchronously.
        gain = *replyEffect.gain;

        if (auto* slider = findGainSlider())
            slider->setValue (gain, juce::sendNotificationAsync);
    }

    if (replyEffect.noiseCancelOn)
    {
        noiseCancelOn = *replyEffect.noiseCancelOn;
        updateNoiseCancelView();
    }
}

// Runs on the gain_change trigger. While the field is being edited its text is left to the user
// and the send waits longer; otherwise the label is refreshed as well.
void MainComponent::gainChanged()
{
    auto* slider = findGainSlider();

    if (gainLabel.isBeingEdited())
    {
        if (slider != nullptr)
        {
            // The cast drops any fraction, so 57.9 becomes 57, and the clamp keeps the result in
            // 1..100.
            gain = ControlPanelLogic::clampGain ((int) slider->getValue());
            juce::Logger::writeToLog ("num=" + juce::String (gain));
        }

        gainDebounce.callAfter (gainEditDebounceMs, [this] { sendGain(); });
        return;
    }

    if (slider == nullptr)
        return;

    gain = ControlPanelLogic::clampGain ((int) slider->getValue());
    updateGainLabel();
    gainDebounce.callAfter (gainDebounceMs, [this] { sendGain(); });
}

void MainComponent::sendGain()
{
    // Reads the gain when the wait is over, not when it began, so the newest value is the one
    // sent.
    deviceComm->sendCommand (DeviceProtocol::kCmdGain, (int16_t) gain);
}

void MainComponent::toggleNoiseCancel()
{
    noiseCancelOn = ! noiseCancelOn;
    updateNoiseCancelView();
    // The value comes from the view, so updateNoiseCancelView has to run first: switching on hides
    // offSwitch and sends 1, switching off shows it and sends 0.
    deviceComm->sendCommand (DeviceProtocol::kCmdNoiseCancel, offSwitch.isVisible() ? 0 : 1);
}

void MainComponent::decreaseGain()
{
    stepGain (-1);
}

void MainComponent::increaseGain()
{
    stepGain (1);
}

void MainComponent::stepGain (int delta)
{
    // The gain cannot be stepped while noise cancelling is shown as off.
    if (offButton.isVisible())
        return;

    if (const auto stepped = ControlPanelLogic::steppedGain (gain, delta))
    {
        // Changed at once, so two quick presses from 50 reach 52 without waiting for the slider.
        // No command is sent here; that is left to gainChanged.
        gain = *stepped;
        updateGainLabel();

        if (auto* slider = findGainSlider())
            slider->setValue (gain, juce::sendNotificationAsync);
    }
}

void MainComponent::startHeartbeat()
{
    // Does nothing when the heartbeat is already armed.
    if (heartbeatActive)
        return;

    deviceComm->setHeartbeat (heartbeatArmedValue);
    heartbeatActive = true;
}

// Suspends the heartbeat and calls whenQuiet, which may be null, after the 500 ms pause. If the
// heartbeat is already suspended, whenQuiet runs immediately, before this method returns.
void MainComponent::stopHeartbeat (std::function<void()> whenQuiet)
{
    if (! heartbeatActive)
    {
        if (whenQuiet != nullptr)
            whenQuiet();

        return;
    }

    deviceComm->setHeartbeat (0);
    heartbeatActive = false;

    // The device's quiet time after the suspension is kept on the wire: whatever is sent next waits,
    // and so does whoever asked for the quiet.
    deviceComm->pauseWrites (heartbeatSuspendPauseMs, [whenQuiet = std::move (whenQuiet)] (bool)
    {
        if (whenQuiet != nullptr)
            whenQuiet();
    });
}

bool MainComponent::factoryReset (int pauseAfterMs, DeviceComm::WriteDone whenDone)
{
    // The result tells whether the link took the command; the switch is shown as off either way.
    const auto accepted = deviceComm->sendCommand (DeviceProtocol::kCmdFactoryReset, 1, pauseAfterMs, std::move (whenDone));

    onButton.setVisible (false);
    onSwitch.setVisible (false);
    offButton.setVisible (true);
    offSwitch.setVisible (true);

    // Each switch label sits on its knob and shows exactly when the knob does.
    offLabel.setVisible (true);
    onLabel.setVisible (false);
    return accepted;
}

//==============================================================================
void MainComponent::updateNoiseCancelView()
{
    // Visibility is set first because the label, slider and button updates below read it.
    onButton.setVisible (noiseCancelOn);
    onSwitch.setVisible (noiseCancelOn);
    offButton.setVisible (! noiseCancelOn);
    offSwitch.setVisible (! noiseCancelOn);

    // Keeps the visible knob in front of its track.
    if (noiseCancelOn)
        onSwitch.toBehind (&onButton);
    else
        offSwitch.toBehind (&offButton);

    updateGainLabel();

    if (auto* slider = findGainSlider())
        slider->setEnabled (noiseCancelOn);

    updateSliderLookAndFeel();
    offLabel.setVisible (offButton.isVisible());
    onLabel.setVisible (onButton.isVisible());
    setGainControlsEnabled (onButton.isVisible());
}

void MainComponent::updateSliderLookAndFeel()
{
    auto* slider = findGainSlider();

    if (slider == nullptr)
        return;

    // Each switch state has its own slider look; the same thumb picture serves all four thumb
    // states.
    auto& sliderLookAndFeel = noiseCancelOn ? sliderOnLookAndFeel : sliderOffLookAndFeel;
    const auto& thumb = noiseCancelOn ? thumbOnImage : thumbOffImage;
    sliderLookAndFeel.setThumbImages (thumb, thumb, thumb, thumb);
    sliderLookAndFeel.setForeImage (sliderTrackImage);

    // Set only on a change of state, since giving a component a look makes it refresh itself.
    if (&slider->getLookAndFeel() != &sliderLookAndFeel)
        slider->setLookAndFeel (&sliderLookAndFeel);
}

void MainComponent::updateButtonImages()
{
    // The buttons' images never change once given: a button given them again would repaint for nothing.
    if (! offButton.getNormalImage().isValid())
    {
        setButtonImages (offButton, ImageFit::ownSize, knobOffImage);
        setButtonImages (offSwitch, ImageFit::proportional, switchTrackImage);
        setButtonImages (minusButton, ImageFit::proportional, minusNormalImage, minusOverImage, minusDownImage);
        setButtonImages (plusButton, ImageFit::proportional, plusNormalImage, plusOverImage, plusDownImage);
        setButtonImages (onButton, ImageFit::ownSize, knobOnImage);
        // The on track reuses the off track's picture: an opaque overlay fills the image's shape
        // with solid orange.
        setButtonImages (onSwitch, ImageFit::proportional, switchTrackImage, switchTrackImage, switchTrackImage,
                         juce::Colours::orange, juce::Colours::orange);
    }

    offSwitch.toBehind (&offButton);
    onSwitch.toBehind (&onButton);

    if (auto* slider = findGainSlider())
        slider->setEnabled (onSwitch.isVisible());
}

void MainComponent::updateGainLabel()
{
    const auto editable = onButton.isVisible();
    // One click or a double click opens the editor while the switch is on. The last false keeps
    // the typed text when the field loses focus.
    gainLabel.setEditable (editable, editable, false);

    // Label::setText closes an open editor and drops what was typed there; the field shows the gain
    // again when its editor closes.
    if (! gainLabel.isBeingEdited())
        gainLabel.setText (juce::String (gain), juce::dontSendNotification);

    gainLabel.setFont (HushwellApplication::getLatinFont().withHeight (87.0f).boldened());
    gainLabel.setJustificationType (juce::Justification::centred);

    if (&gainLabel.getLookAndFeel() != &labelLookAndFeel)
        gainLabel.setLookAndFeel (&labelLookAndFeel);
}

// Sets the texts and fonts from the english flag, so it has to be called again after the flag
// changes.
void MainComponent::applyLanguage()
{
    titleLabel.setFont (LanguageText::font (english, 27.0f).boldened());
    titleLabel.setText (LanguageText::pick (english, "Noise Cancelling", u8"降噪"), juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::left);

    offLabel.setText (LanguageText::pick (english, "OFF", u8"关"), juce::dontSendNotification);
    onLabel.setText (LanguageText::pick (english, "ON", u8"开"), juce::dontSendNotification);

    for (auto* label : { &onLabel, &offLabel })
    {
        label->setFont (LanguageText::font (english, 16.0f));
        label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
        label->setJustificationType (juce::Justification::centred);
    }
}

void MainComponent::setGainControlsEnabled (bool shouldBeEnabled)
{
    minusButton.setEnabled (shouldBeEnabled);
    plusButton.setEnabled (shouldBeEnabled);
    gainLabel.setEnabled (shouldBeEnabled);
}

// Covers just the off half, which is the one on view when the link is lost, because
// resetAfterLinkLoss restores the off state first.
void MainComponent::setSwitchEnabled (bool shouldBeEnabled)
{
    offButton.setEnabled (shouldBeEnabled);
    offSwitch.setEnabled (shouldBeEnabled);
}

//==============================================================================
int MainComponent::getModelCode() const
{
    juce::Logger::writeToLog ("modelcode:" + juce::String (modelCode));
    return modelCode;
}

juce::String MainComponent::getDeviceVersionMajor() const
{
    // Empty until a firmware reply has been applied, and again after link loss. Reply words 1, 0
    // and 2 give major "1", minor "0" and patch "2".
    juce::Logger::writeToLog ("x1=" + deviceVersionMajor);
    return deviceVersionMajor;
}

juce::String MainComponent::getDeviceVersionMinor() const
{
    juce::Logger::writeToLog ("y1=" + deviceVersionMinor);
    return deviceVersionMinor;
}

juce::String MainComponent::getDeviceVersionPatch() const
{
    juce::Logger::writeToLog ("z1=" + deviceVersionPatch);
    return deviceVersionPatch;
}

juce::StringArray MainComponent::getProductInfo() const
{
    // The three texts of the last product reply, in the order of its words.
    return { productInfo1, productInfo2, productInfo3 };
}

//==============================================================================
void onDeviceReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t)
{
    // The panel is looked up at each call instead of being remembered, so a reply that finds no
    // panel is dropped. The lookup requires the message thread.
    if (auto* panel = getMainComponent())
        panel->handleReply (command, value, word3, word4, word5);
}

void onDeviceConnectionChanged (bool connected)
{
    if (auto* panel = getMainComponent())
        panel->handleConnectionChange (connected);
}
