/*
 * Tests the file dialog's layout, dimming, actions and overwrite question. Some tests hold a bare
 * dialog themselves; others use ShownDialog, where the builder owns the dialog and can delete it
 * while one of its actions is still running. Buttons and the browser are found among the dialog's
 * child components. Clicks and double-clicks arrive as messages, so a test pumps the message loop
 * between the gesture and the check of its counters.
 */
#include "../EngineFixture.h"

#include <support/MessagePump.h>
#include <support/TemporaryFolder.h>
#include <vantor_gui_magic/Editor/vantor_FileBrowserDialog.h>

#include <memory>
#include <string>

using vantor::FileBrowserDialog;

namespace
{

constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
// The overwrite warning belongs to the normal save flags because the question depends on it; one
// case further down masks it out to get a save that asks nothing.
constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                        | juce::FileBrowserComponent::warnAboutOverwriting;

// The filter lets through *.xml files and folders of any name. The cancel text is fixed while the
// accept text varies, and buttonOf finds both buttons by these texts.
std::unique_ptr<FileBrowserDialog> makeDialog (int flags, const juce::File& initial, const char* acceptText = "Load")
{
    return std::make_unique<FileBrowserDialog> ("Cancel", acceptText, flags, initial,
                                                std::make_unique<juce::WildcardFileFilter> ("*.xml", "*", "XML files"));
}

// Throws instead of returning null, so a missing or renamed button ends the test with an error
// rather than with a null dereference.
juce::TextButton& buttonOf (FileBrowserDialog& dialog, const juce::String& text)
{
    for (auto* child : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return *button;

    throw std::runtime_error ("no such button");
}

juce::FileBrowserComponent& browserOf (FileBrowserDialog& dialog)
{
    for (auto* child : dialog.getChildren())
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (child))
            return *browser;

    throw std::runtime_error ("no browser");
}

/** Clicks a button as JUCE does for a click (asynchronously) and lets the click arrive. */
void click (juce::Button& button)
{
    button.triggerClick();
    // The click handler runs only when the loop dispatches the posted message; without this the
    // callers would still read the old counter values.
    pump (20);
}

/** A dialog shown over an edited window, as the tool box shows it. */
struct ShownDialog : public EngineHarness
{
    ShownDialog (int flags, const juce::File& initial, const char* acceptText = "Load")
    {
        // The window comes first, at the 1000 x 800 of the first layout case, because the overlay
        // takes its bounds from it.
        build (R"(<magic><View/></magic>)", 1000, 800);
        // The raw pointer has to be read before the move: afterwards owned is empty and the
        // builder owns the dialog.
        auto owned = makeDialog (flags, initial, acceptText);
        dialog = owned.get();
        builder->showOverlayDialog (std::move (owned));
    }

    // Turns null when the dialog is deleted, so a test can tell that it closed without touching
    // freed memory.
    juce::Component::SafePointer<FileBrowserDialog> dialog;
};

} // namespace

//==============================================================================
TEST (FileBrowserDialogTest, LaysOutTheBrowserAndButtonsInsideTheMargins)
{
    using R = juce::Rectangle<int>;
    // The margins are a fifth of the width and a quarter of the height on each side, so 1000 x 800
    // leaves 600 x 400 at (200, 200). The bottom 36 px hold the buttons, 26 high under a 10 px
    // gap, which leaves the browser 364. Accept ends 20 px before the right edge, at 780, and
    // cancel ends 10 px left of accept, at 670.
    const struct { int w, h; R content, browser, cancel, accept; } cases[] =
    {
        { 1000, 800, { 200, 200, 600, 400 }, { 200, 200, 600, 364 }, { 570, 574, 100, 26 }, { 680, 574, 100, 26 } },
        // The button row (after its 20 px indents) is 140 px: accept takes its 100 first.
        {  300, 100, {  60,  25, 180,  50 }, {  60,  25, 180,  14 }, { 80,  49,  30, 26 }, { 120,  49, 100, 26 } },
        // A row of 80 px: accept takes all of it, cancel gets nothing.
        {  200,  40, {  40,  10, 120,  20 }, {  40,  10, 120,   0 }, { 60,  10,   0, 20 }, {  60,  10,  80, 20 } },
        // Nothing to lay out: every piece is empty (the buttons sit at the row's 20 px indent).
        {   -5, -10, {   0,   0,   0,   0 }, {   0,   0,   0,   0 }, { 20,   0,   0,  0 }, {  20,   0,   0,  0 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = FileBrowserDialog::layoutFor (c.w, c.h);
        EXPECT_EQ (layout.content, c.content) << c.w << " x " << c.h;
        EXPECT_EQ (layout.browser, c.browser) << c.w << " x " << c.h;
        EXPECT_EQ (layout.cancelButton, c.cancel) << c.w << " x " << c.h;
        EXPECT_EQ (layout.acceptButton, c.accept) << c.w << " x " << c.h;
    }

    // Shown over a window, the dialog covers it and places its pieces so.
    const TemporaryFolder folder;
    // Declared after the folder, so the dialog is destroyed before the folder it browses.
    ShownDialog shown (loadFlags, folder.getFolder());
    ASSERT_NE (shown.dialog, nullptr);
    EXPECT_EQ (shown.dialog->getBounds(), R (0, 0, 1000, 800));
    EXPECT_EQ (browserOf (*shown.dialog).getBounds(), cases[0].browser);
    EXPECT_EQ (buttonOf (*shown.dialog, "Cancel").getBounds(), cases[0].cancel);
    EXPECT_EQ (buttonOf (*shown.dialog, "Load").getBounds(), cases[0].accept);
}

TEST (FileBrowserDialogTest, DimsTheWindowBehindIt)
{
    const TemporaryFolder folder;
    auto dialog = makeDialog (loadFlags, folder.getFolder());
    // paint is called directly on an image, so the dialog needs a size but no window.
    dialog->setSize (100, 100);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        dialog->paint (g);
    }

    // White under black at alpha 0x66: 255 * (1 - 0x66 / 255) = 153.
    const auto pixel = image.getPixelAt (2, 2);
    // One step of tolerance allows for rounding in the blend; equal red and blue then show that
    // the dimming adds no tint.
    EXPECT_NEAR (pixel.getRed(), 153, 1);
    EXPECT_EQ (pixel.getRed(), pixel.getBlue());
}

TEST (FileBrowserDialogTest, TheButtonsAndADoubleClickRunTheActionsSet)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("layout.xml");
    ASSERT_TRUE (file.replaceWithText ("<magic/>"));
    // Starting on a file makes it the chosen one, so the accept action can read it without a
    // selection in the list.
    auto dialog = makeDialog (loadFlags, file);

    int firstAccepts = 0, accepts = 0, cancels = 0;
    juce::File chosen;

    // Without actions nothing happens.
    click (buttonOf (*dialog, "Load"));
    click (buttonOf (*dialog, "Cancel"));
    // Calls the browser's own handler, which tells its listeners, in place of a real double-click
    // in the list.
    browserOf (*dialog).fileDoubleClicked (file);
    pump (20);

    dialog->setAcceptAction ([&] { ++firstAccepts; });
    // Setting an action replaces the one before: firstAccepts must still be 0 at the end.
    dialog->setAcceptAction ([&] { ++accepts; chosen = dialog->getChosenFile(); });
    dialog->setCancelAction ([&] { ++cancels; });

    click (buttonOf (*dialog, "Load"));
    EXPECT_EQ (accepts, 1);
    EXPECT_EQ (chosen, file);

    browserOf (*dialog).fileDoubleClicked (file);
    EXPECT_EQ (accepts, 1);     // the double-click acts on the next message
    pump (20);
    EXPECT_EQ (accepts, 2);

    click (buttonOf (*dialog, "Cancel"));
    EXPECT_EQ (cancels, 1);
    EXPECT_EQ (firstAccepts, 0);
}

TEST (FileBrowserDialogTest, AnEmptyFileNameChoosesTheBrowsersFolder)
{
    const TemporaryFolder folder;
    // A folder as the starting point leaves the name box empty, and the folder itself is then the
    // answer.
    auto dialog = makeDialog (saveFlags, folder.getFolder(), "Save");
    EXPECT_EQ (dialog->getChosenFile(), folder.getFolder());
}

TEST (FileBrowserDialogTest, ActionsMayCloseTheDialogAndNothingRunsAfterItClosed)
{
    const TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("layout.xml");
    ASSERT_TRUE (file.replaceWithText ("<magic/>"));

    // Accept closes the dialog from inside its own button's click, as the tool box's actions do;
    // the action's own captures stay usable to its end.
    {
        ShownDialog shown (loadFlags, file);
        // The action holds the log by value. If closing the dialog destroyed the running action,
        // this captured pointer would be gone before the append below it.
        auto log = std::make_shared<std::string>();
        shown.dialog->setAcceptAction ([&shown, log]
        {
            shown.builder->closeOverlayDialog();
            *log += "closed then finished";
        });

        click (buttonOf (*shown.dialog, "Load"));
        EXPECT_EQ (shown.dialog, nullptr);
        EXPECT_EQ (*log, "closed then finished");
    }

    // The same for cancel.
    {
        ShownDialog shown (loadFlags, file);
        int cancels = 0;
        // The count goes up after the close, so it also shows that the action ran to its end.
        shown.dialog->setCancelAction ([&] { shown.builder->closeOverlayDialog(); ++cancels; });
        click (buttonOf (*shown.dialog, "Cancel"));
        EXPECT_EQ (shown.dialog, nullptr);
        EXPECT_EQ (cancels, 1);
    }

    // A double-click whose message arrives after the dialog closed does nothing.
    {
        ShownDialog shown (loadFlags, file);
        int accepts = 0;
        shown.dialog->setAcceptAction ([&] { ++accepts; });
        browserOf (*shown.dialog).fileDoubleClicked (file);
        // Closes before the loop is pumped, while the double-click is still waiting in the queue.
        shown.builder->closeOverlayDialog();
        pump (20);
        EXPECT_EQ (accepts, 0);
    }

    // So does a double-click on a dialog a new one replaced meanwhile.
    {
        ShownDialog shown (loadFlags, file);
        int accepts = 0;
        shown.dialog->setAcceptAction ([&] { ++accepts; });
        browserOf (*shown.dialog).fileDoubleClicked (file);
        // The new dialog has no action set, so a count could come only from the old dialog's late
        // message.
        shown.builder->showOverlayDialog (makeDialog (loadFlags, file));
        pump (20);
        EXPECT_EQ (accepts, 0);
    }
}

TEST (FileBrowserDialogTest, SavingOntoAnExistingFileAsksFirst)
{
    const TemporaryFolder folder;
    const auto existing = folder.getFolder().getChildFile ("layout.xml");
    ASSERT_TRUE (existing.replaceWithText ("<magic/>"));
    const auto fresh = folder.getFolder().getChildFile ("new.xml");

    // The question needs three things together: save mode, the warning flag and an existing file
    // that is not a folder. Each case that does not ask lacks one of them.
    const struct { const char* name; int flags; juce::File file; bool asks; } cases[] =
    {
        { "save onto an existing file",        saveFlags, existing, true },
        { "save onto a new file",              saveFlags, fresh, false },
        { "save onto the folder",              saveFlags, folder.getFolder(), false },
        { "save without the overwrite warning", saveFlags & ~juce::FileBrowserComponent::warnAboutOverwriting, existing, false },
        { "load an existing file",             loadFlags | juce::FileBrowserComponent::warnAboutOverwriting, existing, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (FileBrowserDialog::asksBeforeAccepting (c.flags, c.file), c.asks) << c.name;

    ShownDialog shown (saveFlags, existing, "Save");
    std::function<void (bool)> answer;
    juce::File asked;
    int accepts = 0;
    // Stores the callback instead of answering, so the test can reply at a moment of its choosing,
    // as an asynchronous message box would.
    shown.dialog->setOverwriteQuestion ([&] (const juce::File& f, std::function<void (bool)> a) { asked = f; answer = std::move (a); });
    shown.dialog->setAcceptAction ([&] { ++accepts; });

    click (buttonOf (*shown.dialog, "Save"));
    EXPECT_EQ (asked, existing);
    ASSERT_NE (answer, nullptr);
    EXPECT_EQ (accepts, 0);

    answer (false);
    EXPECT_EQ (accepts, 0);

    // A refusal leaves the dialog open, and the next click asks again with a fresh callback.
    click (buttonOf (*shown.dialog, "Save"));
    answer (true);
    EXPECT_EQ (accepts, 1);

    // Answered after the dialog closed, the question does nothing.
    click (buttonOf (*shown.dialog, "Save"));
    shown.builder->closeOverlayDialog();
    // The stored callback outlives the dialog here, so it has to notice by itself that the dialog
    // is gone.
    answer (true);
    EXPECT_EQ (accepts, 1);
}
