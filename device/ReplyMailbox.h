#pragma once

#include "DeviceProtocol.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/** The replies the link's reader has read and the message thread has not yet handled. However fast a
    device sends, at most one delivery waits in the message queue and at most kReplyBacklogLimit
    replies wait with it: a reply that supersedes a waiting one (see DeviceProtocol::supersedes)
    takes its place at the end, and past the limit new replies are dropped and counted. The count is
    logged once, the first time replies are dropped. Shared with the delivery it posts, so a delivery
    that runs after the link is gone is harmless.
*/
class ReplyMailbox : public std::enable_shared_from_this<ReplyMailbox>
{
public:
    /** Handles one reply on the message thread. */
    using Handler = std::function<void (const DeviceProtocol::ReplyWords&)>;

    explicit ReplyMailbox (Handler replyHandler) : handler (std::move (replyHandler)) {}

    /** Any thread: adds a reply and, when none is waiting, posts a delivery to the message thread. */
    void add (const DeviceProtocol::ReplyWords& reply);

    /** Message thread: hands every waiting reply to the handler, oldest first. */
    void deliver();

private:
    const Handler handler;
    std::mutex mutex;
    std::vector<DeviceProtocol::ReplyWords> waiting;
    bool deliveryPosted = false, dropLogged = false;
    int dropped = 0;
};
