#pragma once

#include "vantor_OwnedModalWindows.h"

namespace vantor
{

/** The layout editor's file chooser: a file browser with a cancel and an accept button over the
    dimmed edited window, shown as the builder's overlay dialog (MagicGUIBuilder::showOverlayDialog).
    What the buttons do is set by its creator, and may close the dialog. Every callback that can
    come later (a double-click, the answer to the overwrite question) holds a safe pointer and does
    nothing once the dialog is gone. Message thread only.
*/
class FileBrowserDialog : public juce::Component,
                          public juce::FileBrowserListener
{
public:
    /** Asks whether an existing file may be overwritten and calls the answer with the user's choice,
        now or later.
    */
    using OverwriteQuestion = std::function<void (const juce::File& file, std::function<void (bool overwrite)> answer)>;

    /** The dialog's pieces, laid out for a size. */
    struct Layout
    {
        juce::Rectangle<int> content, browser, cancelButton, acceptButton;
    };

    /** A browser with the given juce::FileBrowserComponent flags, starting at a file or folder and
        showing what the filter (owned from now on; may be null) lets through.
    */
    FileBrowserDialog (const juce::String& cancelText, const juce::String& acceptText, int browserFlags,
                       const juce::File& initialFileOrFolder, std::unique_ptr<juce::FileFilter> filter);
    ~FileBrowserDialog() override;

    /** What pressing the accept button (or double-clicking a file) does; replaces the previous action. */
    void setAcceptAction (std::function<void()> action);

    /** What pressing the cancel button does; replaces the previous action. */
    void setCancelAction (std::function<void()> action);

    /** Replaces the question a save dialog asks before it accepts an existing file (by default an
        alert window with "Overwrite" and "Cancel").
    */
    void setOverwriteQuestion (OverwriteQuestion question);

    /** The browser's first selected file: the typed name in its current folder, the folder itself
        when the name is empty.
    */
    juce::File getChosenFile() const;

    /** Accepts as the accept button does: with the save and warn-about-overwriting flags and an
        existing chosen file, only once the overwrite question is answered yes.
    */
    void accept();

    /** True when a dialog with these flags asks before accepting that file: a save dialog that warns
        about overwriting, for a file that exists.
    */
    static bool asksBeforeAccepting (int browserFlags, const juce::File& chosen);

    /** Where the browser and buttons go in a dialog of that size (negative sizes count as 0). */
    static Layout layoutFor (int width, int height) noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}

private:
    void runAcceptAction();

    const int flags;
    std::function<void()> acceptAction;
    OverwriteQuestion overwriteQuestion;
    std::unique_ptr<juce::FileFilter> fileFilter;
    std::unique_ptr<juce::FileBrowserComponent> fileBrowser;
    juce::TextButton cancelButton;
    juce::TextButton acceptButton;

    // The overwrite question is the dialog's own and closes with it.
    OwnedModalWindows dialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileBrowserDialog)
};

} // namespace vantor
