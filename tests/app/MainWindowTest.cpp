/*
 * Drives the real window through hover events, clicks, restarts and device unplugging, and checks
 * its texts, bounds, stacking order and settings file. Hover is simulated by calling the window's
 * mouse handlers directly, while button clicks are posted and need the message loop pumped before
 * their effect shows. Restart tests run stop and start on one fixture, so the settings file in its
 * temporary folder carries the language from one run to the next. The last test starts no program:
 * it paints components into images and measures the pixels.
 */
#include "InProcessProgram.h"

#include "ButtonLookAndFeels.h"
#include "ProgramPopups.h"

#include <atomic>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
    struct MainWindowFixture : public InProcessProgram
    {
        void enter (const juce::String& id)    { window().mouseEnter (mouseEventOn (control (id))); }
        void leave (const juce::String& id)    { window().mouseExit (mouseEventOn (control (id))); }

        // Follows the path a user's pointer takes, and the order matters: entering the selector
        // opens the menu, entering a label puts the highlight on that language, and the click goes
        // to the highlight, not to the label.
        void chooseLanguage (bool english)
        {
            enter ("languageButton");
            enter (english ? "englishLabel" : "chineseLabel");
            dynamic_cast<juce::Button&> (control ("languageHighlight")).triggerClick();
            pump (50);
        }

        // Compares typeface names only, so a label may use any size or style of the Latin font.
        bool usesLatinFont (const juce::Label& l) const
        {
            return l.getFont().getTypefaceName() == HushwellApplication::getLatinFont().getTypefaceName();
        }

        juce::String textOf (const juce::String& id)     { return label (id).getText(); }
    };

    // The Chinese literals are UTF-8 bytes, which juce::String's plain char constructor does not
    // accept; they have to go through fromUTF8.
    juce::String zh (const char* text)  { return juce::String::fromUTF8 (text); }
}

TEST_F (MainWindowFixture, FirstStartIsChineseAndTheSettingsAreWrittenOnExit)
{
    startLinked();
    // The panel is linked before the window says so: the status text follows from the window's
    // timer, so reading it straight after startLinked would be too early.
    waitForLinkedLook();

    EXPECT_FALSE (window().isEnglish());
    EXPECT_EQ (textOf ("titleLabel"), zh (u8"降噪"));
    EXPECT_EQ (textOf ("onLabel"), zh (u8"开"));
    EXPECT_EQ (textOf ("linkStatusLabel"), zh (u8"已连接"));
    EXPECT_EQ (textOf ("resetLabel"), zh (u8"恢复默认"));
    EXPECT_EQ (control ("resetLabel").getBounds(), juce::Rectangle<int> (486, 86, 52, 17));
    EXPECT_EQ (control ("resetButton").getBounds(), juce::Rectangle<int> (457, 81, 92, 28));
    EXPECT_FALSE (usesLatinFont (label ("titleLabel")));

    EXPECT_EQ (window().getContentComponent()->getBounds().getHeight(), 398);
    // The panel starts right below the 62-pixel title bar. With its height of 398 that makes 460,
    // and the window's border adds the last 2 of the 462 checked below; likewise the panel's width
    // of 573 becomes 575.
    EXPECT_EQ (window().getContentComponent()->getY(), 62 + window().getBorderThickness().getTop());
    EXPECT_FALSE (window().isResizable());

    // The size its background is made ahead for, during the start-up's pause.
    EXPECT_EQ (window().getLocalBounds(), juce::Rectangle<int> (575, 462));

    // A second settings file in the same folder shows that saving touches the program's own file
    // and nothing beside it.
    const auto neighbour = temporary.getFolder().getChildFile ("other.settings");
    neighbour.replaceWithText ("left alone");

    stop();

    auto xml = juce::parseXML (settingsFile());
    ASSERT_NE (xml, nullptr);
    juce::PropertiesFile written (settingsFile(), HushwellApplication::MainWindow::getSettingsOptions());
    EXPECT_TRUE (written.containsKey ("lan"));
    // The fallback is the opposite of the expected value, so a missing key cannot pass for a
    // stored false.
    EXPECT_FALSE (written.getBoolValue ("lan", true));
    EXPECT_TRUE (written.containsKey ("onopen"));
    EXPECT_FALSE (written.getBoolValue ("onopen", true));
    EXPECT_EQ (neighbour.loadFileAsString(), "left alone");
}

TEST_F (MainWindowFixture, ABrokenSettingsFileGivesTheDefaultsAndIsRewritten)
{
    struct Case { const char* what; const char* content; bool english; };

    const Case cases[] = {
        { "empty",            "", false },
        { "not XML",          "\x01\xff garbage <<<", false },
        { "another XML root", "<?xml version=\"1.0\"?><SOMETHING lan=\"1\"/>", false },
        { "a bad value",      "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lan\" val=\"maybe\"/></PROPERTIES>", false },
        { "English",          "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lan\" val=\"1\"/></PROPERTIES>", true },
    };

    // Each pass is a full start and stop on the same application object. Only the last content
    // asks for English, which shows that a readable value is honoured and the others fall back to
    // Chinese.
    for (const auto& c : cases)
    {
        settingsFile().replaceWithText (c.content);
        start();
        EXPECT_EQ (window().isEnglish(), c.english) << c.what;
        stop();

        juce::PropertiesFile written (settingsFile(), HushwellApplication::MainWindow::getSettingsOptions());
        EXPECT_TRUE (written.containsKey ("lan")) << c.what;
        EXPECT_EQ (written.getBoolValue ("lan", ! c.english), c.english) << c.what;
        EXPECT_TRUE (written.containsKey ("onopen")) << c.what;
    }
}

namespace
{
    /** The kinds of entry at the settings file's path the window cannot read. */
    enum class Entry { file, fifo, folder };

    // Uses lstat because it neither opens the entry nor follows a link; opening a FIFO to look at
    // it could block the test itself.
    bool isFifo (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    }

    /** Opens and closes a writer on the FIFO, over and over, once the limit has passed and until the
        start-up it watches has returned: a start-up that waits on the FIFO then fails the test
        instead of hanging the suite.
    */
    class FifoRelease
    {
    public:
        // The path is copied into the thread as a plain string, so the thread shares nothing with
        // the test but the two atomic flags.
        FifoRelease (const juce::File& fifo, std::chrono::seconds limit)
            : thread ([this, path = fifo.getFullPathName().toStdString(), limit]
                      {
                          const auto deadline = std::chrono::steady_clock::now() + limit;

                          while (! finished)
                          {
                              // A non-blocking, write-only open of a FIFO fails while nobody has
                              // it open for reading, so success means that the start-up is stuck
                              // there. Closing the writer again gives that reader its end of file
                              // and lets it go on.
                              if (std::chrono::steady_clock::now() > deadline)
                                  if (const auto writer = ::open (path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                                  {
                                      needed = true;
                                      ::close (writer);
                                  }

                              std::this_thread::sleep_for (std::chrono::milliseconds (20));
                          }
                      })
        {
        }

        /** Ends the watch; true when a reader had to be released. */
        bool finish()
        {
            // The flag must be set before the join, or the loop would never end. Call this once
            // for each object: a thread that is still joinable when it is destroyed terminates the
            // process.
            finished = true;
            thread.join();
            return needed;
        }

    private:
        // Keep the flags above the thread: members are initialised in order of declaration, and
        // the thread reads them as soon as it starts.
        std::atomic<bool> finished { false }, needed { false };
        std::thread thread;
    };
}

TEST_F (MainWindowFixture, AnUnreadableSettingsFileIsKeptAsideAndTheWindowStartsWithTheDefaults)
{
    // The first value asks for English, and the case expects Chinese, so the window can't have
    // used the file even in part. At about 32 bytes a value the text grows to roughly 3 MB.
    std::string manyValues ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lan\" val=\"1\"/>");

    for (int i = 0; i < 100000; ++i)
        manyValues += "<VALUE name=\"key" + std::to_string (i) + "\" val=\"1\"/>";

    manyValues += "</PROPERTIES>";

    // Serves whole as the good file and cut short as the truncated one. Losing 20 bytes removes
    // the 13 of the closing tag and 7 of the last value, so the language entry is still intact,
    // yet the file must be refused as a whole.
    const juce::String english ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"lan\" val=\"1\"/><VALUE name=\"onopen\" val=\"0\"/></PROPERTIES>");
    // The array has zero bytes inside, so its length is taken with sizeof, which also counts the
    // terminating zero; a string length would stop at the first one.
    const char junk[] = "PROP\x02\x00\x00\x00lan\x00\x01\xff\xfe\x00\x9c";

    // The bytes matter only for Entry::file. The keptAside flag says whether the entry must turn
    // up under the other name, and english gives the language the window must start in.
    struct Case { const char* what; Entry entry; juce::MemoryBlock bytes; bool keptAside; bool english; };

    const Case cases[] = {
        { "a FIFO",            Entry::fifo,   {}, true, false },
        { "a folder",          Entry::folder, {}, true, false },
        { "100 000 values",    Entry::file,   { manyValues.data(), manyValues.size() }, true, false },
        { "truncated XML",     Entry::file,   { english.toRawUTF8(), (size_t) english.getNumBytesAsUTF8() - 20 }, true, false },
        { "binary junk",       Entry::file,   { junk, sizeof (junk) }, true, false },
        { "a good file",       Entry::file,   { english.toRawUTF8(), english.getNumBytesAsUTF8() }, false, true },
    };

    // The name is the full file name with a suffix added, so it ends in ".settings.unreadable",
    // and it lies in the same folder.
    const auto aside = settingsFile().getSiblingFile (settingsFile().getFileName() + ".unreadable");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both paths are cleared on every pass, since the previous case leaves entries behind. The
        // recursive form is needed because one of them may be a folder with a file in it.
        aside.deleteRecursively();
        settingsFile().deleteRecursively();

        switch (c.entry)
        {
            case Entry::file:   ASSERT_TRUE (settingsFile().replaceWithData (c.bytes.getData(), c.bytes.getSize())); break;
            case Entry::fifo:   ASSERT_EQ (::mkfifo (settingsFile().getFullPathName().toRawUTF8(), 0600), 0); break;
            // The file inside makes the folder non-empty, and its text later proves that the
            // folder was moved with its contents.
            case Entry::folder: ASSERT_TRUE (settingsFile().createDirectory().wasOk() && settingsFile().getChildFile ("inside").replaceWithText ("kept")); break;
        }

        // The watch has to be running before start, because a start-up that blocks would never
        // return to this thread. It steps in after 15 seconds and is armed for the other kinds of
        // entry too.
        FifoRelease release (settingsFile(), std::chrono::seconds (15));
        start();
        EXPECT_FALSE (release.finish()) << "the start-up waited on the FIFO";
        EXPECT_EQ (window().isEnglish(), c.english);
        EXPECT_EQ (label ("resetLabel").getText(), c.english ? "Factory Reset" : zh (u8"恢复默认"));
        stop();

        EXPECT_EQ (aside.exists(), c.keptAside);

        if (c.keptAside)
        {
            // What is kept aside must be the same kind of entry as before: the same bytes for a
            // file, still a FIFO, or the folder with its contents.
            switch (c.entry)
            {
                case Entry::file:
                {
                    juce::MemoryBlock kept;
                    EXPECT_TRUE (aside.loadFileAsData (kept));
                    EXPECT_EQ (kept, c.bytes) << "the file was not kept as it was";
                    break;
                }
                case Entry::fifo:   EXPECT_TRUE (isFifo (aside)); break;
                case Entry::folder: EXPECT_EQ (aside.getChildFile ("inside").loadFileAsString(), "kept"); break;
            }
        }

        // The defaults (or the good file's values) are written in the file's place: a small file.
        const auto written = settingsFile().existsAsFile() && settingsFile().getSize() < 1024;
        // The limit of 1024 bytes tells a freshly written file from the one of roughly 3 MB that
        // stood there before.
        EXPECT_TRUE (written) << "the settings were not written in the file's place";

        if (! written)
            continue;

        const juce::PropertiesFile values (settingsFile(), HushwellApplication::MainWindow::getSettingsOptions());
        EXPECT_TRUE (values.containsKey ("onopen"));
        // As the fallback is the wrong language, this passes only if the value was really written.
        EXPECT_EQ (values.getBoolValue ("lan", ! c.english), c.english);
    }
}

TEST_F (MainWindowFixture, ChoosingEnglishSwitchesEveryTextAndSurvivesARestart)
{
    startLinked();
    waitForLinkedLook();
    chooseLanguage (true);

    EXPECT_TRUE (window().isEnglish());
    EXPECT_TRUE (panel().isEnglish());
    EXPECT_EQ (textOf ("titleLabel"), "Noise Cancelling");
    EXPECT_EQ (textOf ("onLabel"), "ON");
    EXPECT_EQ (textOf ("offLabel"), "OFF");
    EXPECT_EQ (textOf ("linkStatusLabel"), "Linked");
    EXPECT_EQ (textOf ("resetLabel"), "Factory Reset");
    EXPECT_TRUE (usesLatinFont (label ("titleLabel")));
    EXPECT_TRUE (usesLatinFont (label ("onLabel")));
    EXPECT_TRUE (usesLatinFont (label ("linkStatusLabel")));
    EXPECT_TRUE (usesLatinFont (label ("resetLabel")));
    // The wider English texts grow to the left and keep their right edge: the label ends at 538 in
    // both languages (486 + 52 and 458 + 80), and the button at 549 (457 + 92 and 430 + 119).
    EXPECT_EQ (control ("resetLabel").getBounds(), juce::Rectangle<int> (458, 86, 80, 17));
    EXPECT_EQ (control ("resetButton").getBounds(), juce::Rectangle<int> (430, 81, 119, 28));
    EXPECT_EQ (control ("resetIcon").getBounds(), juce::Rectangle<int> (440, 88, 14, 14));
    EXPECT_FALSE (control ("languagePopup").isVisible());
    EXPECT_FALSE (control ("languageHighlight").isVisible());

    stop();
    // The restart builds a new window, which has to pick up English from the settings file before
    // any menu is touched.
    start();
    EXPECT_TRUE (window().isEnglish());
    EXPECT_EQ (textOf ("titleLabel"), "Noise Cancelling");
    EXPECT_EQ (textOf ("resetLabel"), "Factory Reset");

    chooseLanguage (false);
    EXPECT_FALSE (window().isEnglish());
    EXPECT_EQ (textOf ("titleLabel"), zh (u8"降噪"));
    EXPECT_EQ (textOf ("offLabel"), zh (u8"关"));
    EXPECT_FALSE (usesLatinFont (label ("titleLabel")));
}

TEST_F (MainWindowFixture, TheLanguageMenuOpensOnHoverAndClosesOnTheBackdrop)
{
    start();

    // Hovering is enough to open the menu; no click is involved. The icon opens it just as the
    // selector button does in chooseLanguage.
    enter ("languageIcon");
    EXPECT_TRUE (control ("languagePopup").isVisible());
    EXPECT_TRUE (control ("menuBackdrop").isVisible());
    EXPECT_TRUE (control ("chineseLabel").isVisible());
    EXPECT_TRUE (control ("englishLabel").isVisible());

    enter ("englishLabel");
    EXPECT_EQ (control ("languageHighlight").getBounds(), juce::Rectangle<int> (366, 74, 82, 24));
    EXPECT_TRUE (control ("languageHighlight").isVisible());
    EXPECT_EQ (label ("englishLabel").findColour (juce::Label::textColourId), juce::Colours::white);

    // The leave event comes from the highlight, not from the label, and it must still turn the
    // label's text back to grey.
    leave ("languageHighlight");
    EXPECT_FALSE (control ("languageHighlight").isVisible());
    EXPECT_EQ (label ("englishLabel").findColour (juce::Label::textColourId), juce::Colour (0xff808080));

    // The backdrop stands for everywhere outside the menu: entering it closes the menu and leaves
    // the language as it was.
    enter ("menuBackdrop");
    EXPECT_FALSE (control ("languagePopup").isVisible());
    EXPECT_FALSE (control ("menuBackdrop").isVisible());
    EXPECT_FALSE (control ("englishLabel").isVisible());
    EXPECT_FALSE (window().isEnglish());

    // The selector's icon and arrow stay in front of its box.
    auto* windowComponent = &window();
    // In JUCE a higher child index means nearer to the front.
    EXPECT_GT (windowComponent->getIndexOfChildComponent (&control ("languageIcon")),
               windowComponent->getIndexOfChildComponent (&control ("languageButton")));
}

TEST_F (MainWindowFixture, TheUpdatePageOpensOnlyWhileLinkedAndMakesTheOtherControlsInert)
{
    // The fixture's constructor has already plugged a device in; the reset takes it away so that
    // the program starts without a link.
    simulated_vrx50::reset();
    start();
    pump (700);

    auto& updateButton = dynamic_cast<juce::Button&> (control ("updateButton"));
    EXPECT_FALSE (updateButton.isEnabled());
    EXPECT_EQ (textOf ("linkStatusLabel"), zh (u8"未连接"));
    EXPECT_TRUE (control ("unlinkedIcon").isVisible());
    // Called directly because the disabled button would not pass a click on, so this tests the
    // method's own refusal to open the page without a link.
    window().showUpdatePage();
    EXPECT_FALSE (control ("updatePage").isVisible());

    device = simulated_vrx50::plug();
    ASSERT_TRUE (pumpUntil ([this] { return panel().isEnabled(); }, 5000));
    waitForLinkedLook();
    EXPECT_TRUE (updateButton.isEnabled());
    EXPECT_TRUE (control ("linkedIcon").isVisible());
    EXPECT_EQ (textOf ("linkStatusLabel"), zh (u8"已连接"));

    updateButton.triggerClick();
    pump (50);
    EXPECT_TRUE (control ("updatePage").isVisible());
    EXPECT_TRUE (control ("pageOverlay").isVisible());
    EXPECT_TRUE (control ("helpButton").isVisible());

    auto* w = &window();
    const auto indexOf = [w] (juce::Component& c) { return w->getIndexOfChildComponent (&c); };
    // The overlay must sit directly behind the page, with no control between them. Everything with
    // a lower index, such as the reset button and its icon, is then covered by it.
    EXPECT_EQ (indexOf (control ("pageOverlay")) + 1, indexOf (control ("updatePage")));
    EXPECT_LT (indexOf (control ("resetButton")), indexOf (control ("pageOverlay")));
    EXPECT_LT (indexOf (control ("resetIcon")), indexOf (control ("pageOverlay")));

    // These events go straight to the window's handlers, past the overlay that would catch a real
    // pointer, so the window itself has to ignore them while the page is open.
    enter ("languageButton");
    EXPECT_FALSE (control ("languagePopup").isVisible());
    enter ("resetLabel");
    EXPECT_EQ (label ("resetLabel").findColour (juce::Label::textColourId), juce::Colour (0xff808080));

    // The cable hint is shorter in Chinese.
    enter ("helpButton");
    EXPECT_TRUE (control ("helpPopup").isVisible());
    EXPECT_EQ (control ("helpPopup").getBounds(), juce::Rectangle<int> (233, 132, 286, 64));
    leave ("helpButton");
    EXPECT_FALSE (control ("helpPopup").isVisible());

    dynamic_cast<juce::Button&> (control ("updatePageCloseButton")).triggerClick();
    pump (50);
    EXPECT_FALSE (control ("updatePage").isVisible());
    EXPECT_FALSE (control ("pageOverlay").isVisible());
    EXPECT_FALSE (window().wasAutoOpened());

    // Hiding a hidden page keeps it hidden.
    window().hideUpdatePage();
    EXPECT_FALSE (control ("updatePage").isVisible());

    chooseLanguage (true);
    updateButton.triggerClick();
    pump (50);
    enter ("helpButton");
    // The hint keeps its position and width in both languages; only its height changes, from 64 to
    // 133.
    EXPECT_EQ (control ("helpPopup").getBounds(), juce::Rectangle<int> (233, 132, 286, 133));

    // Losing the link closes the page.
    simulated_vrx50::unplug (device);
    // The status text is read right after this wait with no further pumping, so it must have
    // changed by the time the page is hidden.
    ASSERT_TRUE (pumpUntil ([this] { return ! control ("updatePage").isVisible(); }, 3000));
    EXPECT_EQ (textOf ("linkStatusLabel"), "No Link");
}

TEST_F (MainWindowFixture, TheResetLabelHighlightsOnlyWhileLinked)
{
    startLinked();
    waitForLinkedLook();

    enter ("resetLabel");
    // This is the linked counterpart of the check in the update page test, where the same hover
    // leaves the label grey because the page is open.
    EXPECT_EQ (label ("resetLabel").findColour (juce::Label::textColourId), juce::Colours::white);
    leave ("resetLabel");
    EXPECT_EQ (label ("resetLabel").findColour (juce::Label::textColourId), juce::Colour (0xff808080));
}

TEST_F (MainWindowFixture, TheTitleBarHasMinimiseAndCloseAtTheirPlaces)
{
    start();

    ASSERT_NE (window().getCloseButton(), nullptr);
    ASSERT_NE (window().getMinimiseButton(), nullptr);
    EXPECT_EQ (window().getMaximiseButton(), nullptr);
    // Both buttons are centred in the 62-pixel title bar (21 + 20 + 21). The close button ends at
    // 557, 18 pixels from the right edge of the window, and the minimise button ends at 529,
    // leaving a gap of 8 between the two.
    EXPECT_EQ (window().getCloseButton()->getBounds(), juce::Rectangle<int> (537, 21, 20, 20));
    EXPECT_EQ (window().getMinimiseButton()->getBounds(), juce::Rectangle<int> (509, 21, 20, 20));
    EXPECT_EQ (window().getTitleBarHeight(), 62);
}

TEST (ProgramLookAndFeels, DrawTheirImagesByLanguageAndState)
{
    // Paints onto a fully transparent image, so any opacity found afterwards was drawn by the
    // component or its look.
    const auto render = [] (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    };

    // Adds up the opacity of all pixels, from 0 to 1 each, as a measure of how much was drawn.
    // Drawing the same shape at half strength halves the sum, whatever its colour.
    const auto totalAlpha = [] (const juce::Image& image)
    {
        double sum = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getFloatAlpha();

        return sum;
    };

    // The reset button's caption is dimmed while the button is disabled.
    HushwellApplication::CustomtextButtonLookAndFeel resetLook;
    juce::TextButton reset;
    reset.setLookAndFeel (&resetLook);
    reset.setSize (92, 28);
    const auto enabled = totalAlpha (render (reset));
    reset.setEnabled (false);
    const auto disabled = totalAlpha (render (reset));
    EXPECT_GT (enabled, 0.0);
    // Disabled must come out at half the enabled sum, between 0.45 and 0.55. The check above rules
    // out an empty drawing, for which the ratio would mean nothing.
    EXPECT_NEAR (disabled / enabled, 0.5, 0.05);
    // A component does not own its look, so the two are separated before either is destroyed.
    reset.setLookAndFeel (nullptr);

    // The language selector draws its box only while the menu is closed, and the language's name.
    HushwellApplication::TransparentButtonLookAndFeel selectorLook;
    juce::TextButton selector;
    selector.setLookAndFeel (&selectorLook);
    selector.setSize (92, 26);
    const auto chinese = render (selector);
    // The flags are plain fields that the look reads while painting, so each change needs a new
    // render to show.
    selectorLook.english = true;
    const auto english = render (selector);
    selectorLook.hideBackground = true;
    const auto open = render (selector);
    selector.setLookAndFeel (nullptr);

    // The point is halfway along the 92-pixel width and 2 pixels from the top, where the box is
    // drawn but the name is not. With the menu open it must be fully transparent, while the total
    // shows that the name is still drawn.
    EXPECT_GT (chinese.getPixelAt (46, 2).getAlpha(), 200);
    EXPECT_EQ (open.getPixelAt (46, 2).getAlpha(), 0);
    EXPECT_GT (totalAlpha (open), 5.0);

    bool textDiffers = false;

    // Both images show the closed selector at the same size, so any differing pixel comes from the
    // language; the search stops at the first one.
    for (int x = 0; x < 92 && ! textDiffers; ++x)
        for (int y = 0; y < 26 && ! textDiffers; ++y)
            textDiffers = chinese.getPixelAt (x, y) != english.getPixelAt (x, y);

    EXPECT_TRUE (textDiffers);

    // The hint lays out its text in the language it has when painted.
    HushwellApplication::PopupComponent hint;
    hint.setSize (286, 133);
    hint.english = true;
    // Setting the flag alone does not change the label; its text and bounds are worked out during
    // painting, so each language is rendered before it is checked.
    render (hint);
    EXPECT_TRUE (hint.getHintLabel().getText().startsWith ("Use a usb cable"));
    hint.english = false;
    render (hint);
    EXPECT_TRUE (hint.getHintLabel().getText().startsWith (juce::String::fromUTF8 (u8"使用usb线")));
    EXPECT_EQ (hint.getHintLabel().getBounds(), juce::Rectangle<int> (20, 19, 252, 64));
}
