#pragma once

#include <cstdint>
#include <functional>

/** What the update page needs from the program around it: the device's heartbeat, its model code and
    a way to send it a command. The program fills it from whatever holds the device link; a host with
    nothing behind it does nothing and reports model code 0. Message thread only.
*/
class UpdatePageHost
{
public:
    virtual ~UpdatePageHost() = default;

    /** Suspends the device's heartbeat for an updater run and calls whenQuiet on the message thread
        once the device has had its quiet time after it (at once, or soon, when there was no heartbeat
        to suspend). Never blocks the message thread.
    */
    virtual void suspendHeartbeat (std::function<void()> whenQuiet) = 0;

    /** Restores a suspended heartbeat; does nothing to one that is going. */
    virtual void restoreHeartbeat() = 0;

    /** The device's model code: 0 while unknown or without a device. */
    virtual int getModelCode() const = 0;

    /** Sends one command with its value to the device; returns true when it was accepted for writing
        on an open device.
    */
    virtual bool sendCommand (uint16_t command, int16_t value) = 0;
};
