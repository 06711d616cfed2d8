#pragma once

#include "MyLabelLookAndFeel.h"
#include "OneShotTimer.h"
#include "DeviceComm.h"
#include "DeviceProtocol.h"

#include <vantor_gui_magic/Builder/vantor_MagicGUIBuilder.h>
#include <vantor_gui_magic/State/vantor_MagicGUIState.h>
#include <vantor_gui_magic/LookAndFeels/vantor_CustomSliderLookAndFeel.h>

/** The main control panel, 573 x 398 pixels: the noise-cancelling switch, the gain slider (built from
    the embedded layout "magic_xml") with its value field and minus and plus buttons, and a title. It
    owns the device link: it runs the connect sequence when the device links, resets itself when the
    link is lost, applies the device's replies to its controls and turns the user's actions into
    device commands, the gain through a 60 ms debounce. Message thread only.
*/
class MainComponent : public juce::Component,
                      public juce::TextEditor::Listener
{
public:
    /** Builds the panel and starts the device link; the heartbeat starts when the device links. */
    MainComponent();
    ~MainComponent() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Keeps the value field's editor to a gain: at most 100, no leading zero; moves the slider along. */
    void textEditorTextChanged (juce::TextEditor& editor) override;

    //==============================================================================
    /** Replaces the device link with a new one, routes its callbacks to the panel and starts it. */
    void connectProduct();

    /** Runs the connect sequence (true) or the link-loss reset (false). The connect sequence hands its
        queries with their pauses to the link's writer, with the heartbeat's writes held back; once the
        last pause is over it arms the heartbeat and 200 ms later enables the panel and counts as
        linked; replies that arrive meanwhile are applied then. A panel on screen that has not been
        painted yet starts the queries after its first frame. A link loss cancels a sequence that is
        still running. The message thread never waits for the device.
    */
    void handleConnectionChange (bool connected);

    /** Applies one device reply to the panel's state and controls (deferred while a connect sequence runs). */
    void handleReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5);

    /** The slider moved: takes its value as the gain and (re)starts the debounce, 60 ms, or 1000 ms
        while the value field is being edited.
    */
    void gainChanged();

    /** Flips noise cancelling, shows it and sends the new state to the device. */
    void toggleNoiseCancel();

    /** One step down or up, while noise cancelling is shown on and the gain is not at that end; the
        device gets the gain after the debounce.
    */
    void decreaseGain();
    void increaseGain();

    /** Arms the heartbeat unless it is armed. */
    void startHeartbeat();

    /** Suspends an armed heartbeat (its timer keeps running and sends nothing); the next report sent
        waits 500 ms on the link's writer. whenQuiet, if given, runs on the message thread once those
        500 ms are over, or at once when the heartbeat was not armed.
    */
    void stopHeartbeat (std::function<void()> whenQuiet = {});

    /** Sends the factory reset, followed on the link by a pause of pauseAfterMs, and shows the switch
        off, leaving the noise-cancelling state as it is. Returns true when the command was accepted
        for writing on an open device; whenDone is told after the pause whether it was written.
    */
    bool factoryReset (int pauseAfterMs = 0, DeviceComm::WriteDone whenDone = {});

    /** Applies the panel's language (see setEnglish) to its title and switch labels. */
    void applyLanguage();

    //==============================================================================
    bool isLinked() const noexcept                          { return linked; }
    bool isEnglish() const noexcept                         { return english; }
    void setEnglish (bool shouldBeEnglish) noexcept         { english = shouldBeEnglish; }
    bool isUpdateCheckPending() const noexcept              { return updateCheckPending; }
    void clearUpdateCheckPending() noexcept                 { updateCheckPending = false; }
    bool getClosePageOnUnlink() const noexcept              { return closePageOnUnlink; }
    void setClosePageOnUnlink (bool shouldClose) noexcept   { closePageOnUnlink = shouldClose; }
    bool isHeartbeatActive() const noexcept                 { return heartbeatActive; }
    bool isNoiseCancelOn() const noexcept                   { return noiseCancelOn; }
    int getGain() const noexcept                            { return gain; }

    /** The device's model code: 0 until reported, then 1 or 11. Logs "modelcode:" and the code. */
    int getModelCode() const;

    /** The device's firmware version texts, empty while unknown; each logs "x1=", "y1=" or "z1=" and the text. */
    juce::String getDeviceVersionMajor() const;
    juce::String getDeviceVersionMinor() const;
    juce::String getDeviceVersionPatch() const;

    /** The three words of the last model-information reply as decimal texts. */
    juce::StringArray getProductInfo() const;

    /** The device link; null only while connectProduct replaces it. */
    DeviceComm* getDeviceComm() const noexcept              { return deviceComm.get(); }

    /** The layout's gain slider, or null when the layout holds none. */
    juce::Slider* findGainSlider() const;

private:
    void runConnectSequence();
    void armAfterConnectQueries();
    void endSequence();
    void stepGain (int delta);
    void sendGain();
    void resetAfterLinkLoss();
    void updateNoiseCancelView();
    void updateSliderLookAndFeel();
    void updateButtonImages();
    void updateGainLabel();
    void setGainControlsEnabled (bool shouldBeEnabled);
    void setSwitchEnabled (bool shouldBeEnabled);
    void showGainEditor();

    int gain = 1;
    bool heartbeatActive = false, noiseCancelOn = false, closePageOnUnlink = false,
         updateCheckPending = false, english = false, linked = false;
    juce::String deviceVersionMajor, deviceVersionMinor, deviceVersionPatch;
    juce::String productInfo1, productInfo2, productInfo3;
    int modelCode = 0;

    juce::Label onLabel, offLabel, titleLabel, gainLabel;

    juce::Image knobOnImage, knobOffImage, switchTrackImage, thumbOnImage, thumbOffImage,
                sliderTrackImage, minusNormalImage, minusOverImage, minusDownImage,
                plusNormalImage, plusOverImage, plusDownImage;

    juce::ImageButton onButton, offButton, offSwitch, onSwitch, minusButton, plusButton;

    MyLabelLookAndFeel labelLookAndFeel;
    vantor::CustomSliderLookAndFeel sliderOnLookAndFeel, sliderOffLookAndFeel;

    bool sequenceRunning = false, awaitingFirstFrame = false, firstFramePainted = false;
    int connectSequence = 0;    // counts the sequences begun and cancelled, so a late write of one is told apart
    std::vector<DeviceProtocol::ReplyWords> deferredReplies;

    std::unique_ptr<DeviceComm> deviceComm;
    vantor::MagicGUIState magicState;
    vantor::MagicGUIBuilder magicBuilder { magicState };

    // The gain's debounce and the pauses of the connect sequence.
    OneShotTimer gainDebounce, sequencePause;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};

/** The link's reply callback: hands the reply to the running program's control panel, if there is one. */
void onDeviceReply (uint16_t command, int16_t value, uint16_t word3, int16_t word4, uint16_t word5, int16_t word6);

/** The link's connection callback: hands the change to the running program's control panel, if there is one. */
void onDeviceConnectionChanged (bool connected);
