/*
 * Collects replies under a mutex and passes them to the message thread in batches: add stores a
 * reply and posts a delivery if none is pending, and deliver takes out everything stored at once.
 */
#include "ReplyMailbox.h"

#include <juce_events/juce_events.h>

void ReplyMailbox::add (const DeviceProtocol::ReplyWords& reply)
{
    {
        const std::lock_guard lock (mutex);

        const auto superseded = std::find_if (waiting.begin(), waiting.end(), [&reply] (const DeviceProtocol::ReplyWords& older)
        {
            return DeviceProtocol::supersedes (reply, older);
        });

        // Erasing makes room first, so a superseding reply is accepted even when the backlog is
        // full.
        if (superseded != waiting.end())
            waiting.erase (superseded);
        else if (waiting.size() >= (size_t) DeviceProtocol::kReplyBacklogLimit)
        {
            ++dropped;
            return;
        }

        waiting.push_back (reply);

        // An old value of true means that a posted delivery has not swapped the list yet and will
        // take this reply too.
        if (std::exchange (deliveryPosted, true))
            return;
    }

    juce::MessageManager::callAsync ([mailbox = shared_from_this()] { mailbox->deliver(); });
}

void ReplyMailbox::deliver()
{
    std::vector<DeviceProtocol::ReplyWords> replies;
    auto logDrops = false;
    int droppedSoFar = 0;

    {
        const std::lock_guard lock (mutex);
        // Swapped out so that the handler runs without the lock.
        replies.swap (waiting);
        deliveryPosted = false;
        droppedSoFar = dropped;
        logDrops = dropped > 0 && ! std::exchange (dropLogged, true);
    }

    if (logDrops)
        juce::Logger::writeToLog ("device: the window fell behind the device's reports; " + juce::String (droppedSoFar)
                                  + " dropped so far, the newest state kept");

    for (const auto& reply : replies)
        handler (reply);
}
