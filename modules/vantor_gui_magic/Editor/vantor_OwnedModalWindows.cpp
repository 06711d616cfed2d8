#include "vantor_OwnedModalWindows.h"

namespace vantor
{

OwnedModalWindows::~OwnedModalWindows()
{
    closeAll();
}

void OwnedModalWindows::show (std::unique_ptr<juce::Component> window, std::function<void (int)> onResult)
{
    auto entry = std::make_unique<Entry>();
    entry->window = std::move (window);
    add (std::move (entry), std::move (onResult));
}

void OwnedModalWindows::showAlert (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
{
    auto* associated = options.getAssociatedComponent();
    auto& lookAndFeel = associated != nullptr ? associated->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();

    std::unique_ptr<juce::AlertWindow> alert (lookAndFeel.createAlertWindow (options.getTitle(), options.getMessage(),
                                                                            options.getButtonText (0), options.getButtonText (1),
                                                                            options.getButtonText (2), options.getIconType(),
                                                                            options.getNumButtons(), associated));
    if (alert == nullptr)
        return;

    // As JUCE's own alerts: in front of any window that stays on top (a tool box may).
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isAlwaysOnTop() && window->isShowing())
            alert->setAlwaysOnTop (true);

    show (std::move (alert), std::move (onResult));
}

void OwnedModalWindows::showCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> areaToPointTo)
{
    if (content == nullptr)
        return;

    auto entry = std::make_unique<Entry>();
    entry->window = std::make_unique<juce::CallOutBox> (*content, areaToPointTo, nullptr);
    entry->content = std::move (content);
    add (std::move (entry), {});
}

void OwnedModalWindows::add (std::unique_ptr<Entry> entry, std::function<void (int)> onResult)
{
    if (entry->window == nullptr)
        return;

    entry->id = ++lastId;
    const auto id = entry->id;
    auto& window = *entries.add (std::move (entry))->window;
    const juce::WeakReference<OwnedModalWindows> owner (this);

    // JUCE calls back once the window has left its modal state, also when the window was deleted;
    // by then this object may be gone, or the entry closed.
    window.enterModalState (true, juce::ModalCallbackFunction::create ([owner, id, onResult = std::move (onResult)] (int result)
    {
        auto* windows = owner.get();
        auto* finished = windows != nullptr ? windows->findEntry (id) : nullptr;

        if (finished == nullptr)
            return;

        // The entry goes before the callback runs, which may show the next window.
        windows->entries.removeObject (finished);

        if (onResult != nullptr)
            onResult (result);
    }), false);

    window.setVisible (true);
    window.toFront (true);
}

void OwnedModalWindows::closeAll()
{
    // One by one from the newest: deleting a window may move the focus, and with it other windows.
    while (! entries.isEmpty())
        entries.removeLast();
}

OwnedModalWindows::Entry* OwnedModalWindows::findEntry (int id) const noexcept
{
    for (auto* entry : entries)
        if (entry->id == id)
            return entry;

    return nullptr;
}

juce::Component* OwnedModalWindows::getWindow (int index) const noexcept
{
    auto* entry = entries[index];
    return entry != nullptr ? entry->window.get() : nullptr;
}

} // namespace vantor
