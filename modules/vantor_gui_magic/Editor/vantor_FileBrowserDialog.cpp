/*
 * Shows a file browser with cancel and accept buttons over a dimmed background and leaves the
 * outcome to actions the caller sets. The accept button and a double click on a file both lead to
 * accept, which runs the accept action at once or first puts the overwrite question, whose answer
 * comes back through a callback. Because an action may delete the dialog, callbacks that wait hold
 * it by a SafePointer and actions are copied before they run.
 */
#include "vantor_FileBrowserDialog.h"

namespace vantor
{

FileBrowserDialog::FileBrowserDialog (const juce::String& cancelText, const juce::String& acceptText, int browserFlags,
                                      const juce::File& initialFileOrFolder, std::unique_ptr<juce::FileFilter> filter)
    : flags (browserFlags),
      overwriteQuestion ([this] (const juce::File& file, std::function<void (bool)> answer)
      {
          dialogs.showAlert (juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::WarningIcon)
                                 .withTitle (TRANS ("File already exists"))
                                 .withMessage (TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName())
                                                   + "\n\n" + TRANS ("Are you sure you want to overwrite it?"))
                                 .withButton (TRANS ("Overwrite"))
                                 .withButton (TRANS ("Cancel")),
                             [answer = std::move (answer)] (int result) { answer (result != 0); });
      }),
      fileFilter (std::move (filter)),
      cancelButton (cancelText),
      acceptButton (acceptText)
{
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (acceptButton);

    // The browser gets a bare pointer to the filter, which the dialog goes on owning; a null
    // filter shows files unfiltered.
    fileBrowser = std::make_unique<juce::FileBrowserComponent> (flags, initialFileOrFolder, fileFilter.get(), nullptr);
    addAndMakeVisible (*fileBrowser);
    fileBrowser->addListener (this);

    acceptButton.onClick = [dialog = juce::Component::SafePointer<FileBrowserDialog> (this)]
    {
        if (dialog != nullptr)
            dialog->accept();
    };
}

FileBrowserDialog::~FileBrowserDialog()
{
    fileBrowser->removeListener (this);
}

void FileBrowserDialog::setAcceptAction (std::function<void()> action)
{
    acceptAction = std::move (action);
}

void FileBrowserDialog::setCancelAction (std::function<void()> action)
{
    // An empty action gives an empty onClick, so the click does nothing; wrapped in the lambda, it
    // would throw when called.
    cancelButton.onClick = action != nullptr ? [action = std::move (action)]
                                               {
                                                   // A copy: the action may delete the dialog and this button.
                                                   const auto run = action;
                                                   run();
                                               }
                                             : std::function<void()>();
}

void FileBrowserDialog::setOverwriteQuestion (OverwriteQuestion question)
{
    overwriteQuestion = std::move (question);
}

juce::File FileBrowserDialog::getChosenFile() const
{
    return fileBrowser->getSelectedFile (0);
}

void FileBrowserDialog::accept()
{
    // Without an action there is nothing to confirm, so the user is not asked either.
    if (acceptAction == nullptr)
        return;

    const auto chosen = getChosenFile();

    if (! asksBeforeAccepting (flags, chosen) || overwriteQuestion == nullptr)
    {
        runAcceptAction();
        return;
    }

    // The answer may arrive after the dialog has gone; it is then dropped.
    const juce::Component::SafePointer<FileBrowserDialog> dialog (this);

    overwriteQuestion (chosen, [dialog] (bool overwrite)
    {
        if (overwrite && dialog != nullptr)
            dialog->runAcceptAction();
    });
}

bool FileBrowserDialog::asksBeforeAccepting (int browserFlags, const juce::File& chosen)
{
    const auto warns = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting;
    // Both flags must be set, hence the comparison with the whole mask: save mode alone does not
    // ask. A folder or a new file name does not ask either.
    return (browserFlags & warns) == warns && chosen.existsAsFile();
}

FileBrowserDialog::Layout FileBrowserDialog::layoutFor (int width, int height) noexcept
{
    const auto w = juce::jmax (0, width);
    const auto h = juce::jmax (0, height);

    Layout layout;
    // Subtracting the rounded margin twice keeps both sides equal: a width of 1003 gives 200 + 603
    // + 200.
    auto area = juce::Rectangle<int> (w / 5, h / 4, w - 2 * (w / 5), h - 2 * (h / 4));
    layout.content = area;

    // The slices are taken in order from what is left. At 1000 by 800 the content is 600 by 400 at
    // (200, 200), the accept button starts at x 680, the cancel button at 570, both at y 574, and
    // the browser keeps a height of 364.
    auto row = area.removeFromBottom (26).withTrimmedLeft (20).withTrimmedRight (20);
    layout.acceptButton = row.removeFromRight (100);
    row.removeFromRight (10);
    layout.cancelButton = row.removeFromRight (100);

    area.removeFromBottom (10);
    layout.browser = area;
    return layout;
}

void FileBrowserDialog::paint (juce::Graphics& g)
{
    // The cast selects the 0 to 255 form of withAlpha; 0x66 is 102, or 40 percent black.
    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x66)));
}

void FileBrowserDialog::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight());
    fileBrowser->setBounds (layout.browser);
    cancelButton.setBounds (layout.cancelButton);
    acceptButton.setBounds (layout.acceptButton);
}

void FileBrowserDialog::fileDoubleClicked (const juce::File&)
{
    // The browser's list is still inside its own mouse handling here: accepting may close the
    // dialog, so it waits for the next message, and only while the dialog still exists.
    juce::MessageManager::callAsync ([dialog = juce::Component::SafePointer<FileBrowserDialog> (this)]
    {
        if (dialog != nullptr)
            dialog->accept();
    });
}

void FileBrowserDialog::runAcceptAction()
{
    // A copy: the action may delete the dialog.
    const auto action = acceptAction;

    // Checked again because the action may have been cleared while the overwrite question was
    // open.
    if (action != nullptr)
        action();
}

} // namespace vantor
