/*
 * Passes the free control functions on to the one shared Simulator object, so the tests and the
 * hidapi calls act on the same devices, handles and counters. Nothing is stored here and no lock
 * is taken here; each function is a single call, so two calls in a row are two separate steps
 * between which other threads can change the state. Ids of devices that are not known are handled
 * further down, not checked here.
 */
#include "SimulatedVrx50.h"
#include "Simulator.h"

namespace simulated_vrx50
{
    void reset()                                       { Simulator::get().reset(); }
    int plug (const DeviceSpec& spec)                  { return Simulator::get().plug (spec); }
    void unplug (int deviceId)                         { Simulator::get().unplug (deviceId); }
    void replug (int deviceId)                         { Simulator::get().replug (deviceId); }
    void setRefuseOpen (int deviceId, bool refuse)     { Simulator::get().setRefuseOpen (deviceId, refuse); }
    void setFailWrites (int deviceId, bool fail)       { Simulator::get().setFailWrites (deviceId, fail); }
    void setWriteStall (int deviceId, int milliseconds, bool thenFail) { Simulator::get().setWriteStall (deviceId, milliseconds, thenFail); }
    // The list comes in by value and is moved on, so passing a temporary copies no report on the
    // way. The caller's own list is not tied to the device: changing it afterwards does not change
    // the flood.
    void setInputFlood (int deviceId, std::vector<std::vector<unsigned char>> reports) { Simulator::get().setInputFlood (deviceId, std::move (reports)); }
    void feedInput (int deviceId, std::vector<unsigned char> bytes) { Simulator::get().feedInput (deviceId, std::move (bytes)); }
    std::vector<WrittenReport> writtenReports()        { return Simulator::get().writtenReports(); }
    void clearWrittenReports()                         { Simulator::get().clearWrittenReports(); }
    // Holds up the calling thread, so the writes waited for must come from another thread or have
    // happened already.
    bool waitForWrites (size_t count, int timeoutMs)   { return Simulator::get().waitForWrites (count, timeoutMs); }
    bool waitForWaitingRead (int timeoutMs)            { return Simulator::get().waitForWaitingRead (timeoutMs); }
    int openHandleCount()                              { return Simulator::get().openHandleCount(); }
    int openCount()                                    { return Simulator::get().openCount(); }
    int stallingWriteCount()                           { return Simulator::get().stallingWriteCount(); }
    int liveEnumerationCount()                         { return Simulator::get().liveEnumerationCount(); }
    int callsAfterExit()                               { return Simulator::get().callsAfterExit(); }
    bool exitCalled()                                  { return Simulator::get().exitCalled(); }
    int noiseCancelState (int deviceId)                { return Simulator::get().noiseCancelState (deviceId); }
    int gain (int deviceId)                            { return Simulator::get().gain (deviceId); }
    int failedWriteCount()                             { return Simulator::get().failedWriteCount(); }
}
