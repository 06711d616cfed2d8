/*
 * Drives the simulated device through the public hidapi calls and reads the outcome back through
 * the control functions. The fixture gives each test one freshly plugged device with an open
 * handle; the tests then send output reports and inspect the replies, the recorded writes and the
 * counters. Two table-driven suites cover the requests that are answered and those that are only
 * recorded, while the single tests cover enumeration, handle lifetime, errors, stalls, floods and
 * threads. The simulator is one object for the whole process, so the resets around each test are
 * what keeps the tests independent of each other.
 */
#include <gtest/gtest.h>

#include "SimulatedVrx50.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace sim = simulated_vrx50;

namespace
{
    using Bytes = std::vector<unsigned char>;

    // These reports are written out with their checksums, so they test the checksum rule without
    // the help of frame. In noiseCancelOff, for example, bytes 1 to 9 add up to 0x119, and 0x10000
    // - 0x119 = 0xFEE7 is stored low byte first as E7 FE. They must stay above the case tables,
    // which copy them: the constants of one source file are initialised from top to bottom.
    const Bytes firmwareQuery   { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x06, 0x0B, 0x00, 0x03, 0x00, 0x1D, 0xFF };
    const Bytes modelQuery      { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x06, 0x00, 0x00, 0x03, 0x00, 0x28, 0xFF };
    const Bytes stateQuery      { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x06, 0x27, 0x20, 0x02, 0x00, 0xE2, 0xFE };
    const Bytes noiseCancelOn   { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x03, 0x27, 0x20, 0x01, 0x00, 0xE6, 0xFE };
    const Bytes noiseCancelOff  { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x03, 0x27, 0x20, 0x00, 0x00, 0xE7, 0xFE };
    const Bytes gain50          { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x03, 0x28, 0x20, 0x32, 0x00, 0xB4, 0xFE };
    const Bytes factoryReset    { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x03, 0x0A, 0x10, 0x01, 0x00, 0x13, 0xFF };
    const Bytes heartbeat       { 0x51, 0xC4, 0x0B, 0x00, 0x00, 0x03, 0x00, 0x10, 0xBC, 0x02, 0x60, 0xFE };

    /** An output report built independently of the simulator: bytes 1 to 9 and the checksum add up to 0. */
    Bytes frame (unsigned char type, uint16_t command, int16_t value)
    {
        // Command and value go in low byte first. Casting the value to uint16_t before the shift
        // gives the same two bytes for negative values on every platform: -1 becomes FF FF. The
        // two zeros at the end hold the place of the checksum.
        Bytes bytes { 0x51, 0xC4, 0x0B, 0x00, 0x00, type,
                      (unsigned char) (command & 0xFF), (unsigned char) (command >> 8),
                      (unsigned char) ((uint16_t) value & 0xFF), (unsigned char) ((uint16_t) value >> 8), 0, 0 };
        unsigned sum = 0;

        // Byte 0 stays out of the sum, so a report with another first byte still has a matching
        // checksum.
        for (size_t i = 1; i < 10; ++i)
            sum += bytes[i];

        // The checksum is what brings the sum up to a multiple of 0x10000. For frame (3, 0x2028,
        // 250) the bytes add up to 0x214, so the checksum is 0xFDEC and the report ends in EC FD.
        const auto checksum = (uint16_t) (0x10000 - (sum & 0xFFFF));
        bytes[10] = (unsigned char) (checksum & 0xFF);
        bytes[11] = (unsigned char) (checksum >> 8);
        return bytes;
    }

    // Reads a 16-bit word stored low byte first. There is no bounds check, so the report must hold
    // at least offset + 2 bytes; the reply tests therefore assert a size of 64 before they look at
    // words.
    uint16_t wordAt (const Bytes& report, size_t offset)
    {
        return (uint16_t) (report[offset] | (report[offset + 1] << 8));
    }

    struct SimulatedDeviceFixture : public ::testing::Test
    {
        int deviceId = 0;
        hid_device* handle = nullptr;

        void SetUp() override
        {
            // Clears what an earlier test may have left behind and makes the ids start again, so
            // the device plugged below gets id 1.
            sim::reset();
            hid_init();
            deviceId = sim::plug();
            handle = hid_open_path ("sim:0");
            // A failure here skips the test body, but TearDown still runs and then passes a null
            // handle to hid_close, which has to ignore it.
            ASSERT_NE (handle, nullptr);
        }

        void TearDown() override
        {
            // Some tests have already unplugged the device or reset the simulator by now. Closing
            // a dead handle still releases it, and closing one that the reset has closed does
            // nothing.
            hid_close (handle);
            sim::reset();
        }

        int write (hid_device* target, const Bytes& bytes)
        {
            return hid_write (target, bytes.data(), bytes.size());
        }

        /** The next queued input report, empty when none is waiting. */
        Bytes readNow (hid_device* target, size_t length = 64)
        {
            Bytes buffer (length, 0);
            // A timeout of 0 returns at once. Both 0 (nothing there, or an empty report) and -1
            // (error) end up as an empty result, so tests that must tell them apart call
            // hid_read_timeout themselves.
            const auto count = hid_read_timeout (target, buffer.data(), buffer.size(), 0);
            buffer.resize (count > 0 ? (size_t) count : 0);
            return buffer;
        }
    };

    //==============================================================================
    struct ReplyCase
    {
        const char* name;
        // Sent before the request to bring the device into a state other than its default. Each of
        // them must be one that the device answers, because the test insists on a reply to it.
        std::vector<Bytes> before;
        Bytes request;
        unsigned char type;
        // The expected 16-bit words from byte 6 on. Their number also fixes where the checksum is
        // expected, so the list must be complete.
        std::vector<uint16_t> words;
        int stateAfter, gainAfter;
    };

    // GoogleTest finds this by argument-dependent lookup and prints the name of a case instead of
    // its raw bytes.
    void PrintTo (const ReplyCase& c, std::ostream* out) { *out << c.name; }

    struct ReplyTest : public SimulatedDeviceFixture, public ::testing::WithParamInterface<ReplyCase> {};

    // The columns are name, reports sent before, request, reply type, reply words, then the noise
    // cancelling state and gain afterwards. The clamping cases fix the range of the gain at both
    // ends: 250 becomes 100 and 0 becomes 1. The case with -1 also shows that the value is signed,
    // since read as unsigned it would be 65535 and clamp to 100 instead of 1.
    const ReplyCase replyCases[] =
    {
        { "FirmwareVersion",      {},                           firmwareQuery,        6, { 0x000B, 3, 1, 0, 6 },            1, 50 },
        { "ModelInformation",     {},                           modelQuery,           6, { 0x0000, 3, 1, 2, 0x3130 },       1, 50 },
        { "StateQuery",           { noiseCancelOff, frame (3, 0x2028, 77) }, stateQuery, 6, { 0x2027, 2, 0, 77, 0 },     0, 77 },
        { "GainSet",              {},                           gain50,               3, { 0x2027, 1, 0x2028, 50 },        1, 50 },
        { "GainAboveRangeClamps", {},                           frame (3, 0x2028, 250), 3, { 0x2027, 1, 0x2028, 100 },     1, 100 },
        { "GainNegativeClamps",   {},                           frame (3, 0x2028, -1),  3, { 0x2027, 1, 0x2028, 1 },       1, 1 },
        { "GainZeroClamps",       {},                           frame (3, 0x2028, 0),   3, { 0x2027, 1, 0x2028, 1 },       1, 1 },
        { "NoiseCancelOff",       {},                           noiseCancelOff,       3, { 0x2027, 0, 0x2028, 50 },        0, 50 },
        { "NoiseCancelAnyNonZeroIsOn", { noiseCancelOff },      frame (3, 0x2027, 7), 3, { 0x2027, 1, 0x2028, 50 },        1, 50 },
        { "NoiseCancelOn",        { noiseCancelOff },           noiseCancelOn,        3, { 0x2027, 1, 0x2028, 50 },        1, 50 },
        { "FactoryReset",         { noiseCancelOff, frame (3, 0x2028, 9) }, factoryReset, 3, { 0x2027, 1, 0x2028, 50 },    1, 50 },
    };

    TEST_P (ReplyTest, AnswersWithTheDevicesReport)
    {
        const auto& c = GetParam();

        // Each reply to a setup report is taken out of the queue here. Otherwise the read after
        // the request would return the oldest setup reply instead of the one under test.
        for (const auto& setup : c.before)
        {
            ASSERT_EQ (write (handle, setup), 12);
            ASSERT_FALSE (readNow (handle).empty());
        }

        ASSERT_EQ (write (handle, c.request), 12);
        const auto reply = readNow (handle);
        ASSERT_EQ (reply.size(), 64u);

        EXPECT_EQ (reply[1], 0xC4);
        EXPECT_EQ (reply[5], c.type);

        for (size_t i = 0; i < c.words.size(); ++i)
            EXPECT_EQ (wordAt (reply, 6 + 2 * i), c.words[i]) << "word " << i + 1;

        // The checksum follows directly on the last word: with five words it is at byte 16, with
        // four at byte 14.
        const auto checksumOffset = 6 + 2 * c.words.size();
        unsigned sum = wordAt (reply, checksumOffset);

        // Adding the checksum as one 16-bit word to the bytes from 1 up to it must give 0 in the
        // low 16 bits, the same rule as for output reports.
        for (size_t i = 1; i < checksumOffset; ++i)
            sum += reply[i];

        EXPECT_EQ (sum & 0xFFFF, 0u) << "checksum";

        const auto end = checksumOffset + 2;

        // What follows the checksum, from byte 18 after five words or byte 16 after four, must be
        // zero up to the full 64 bytes.
        for (size_t i = end; i < reply.size(); ++i)
            EXPECT_EQ (reply[i], 0) << "byte " << i;

        EXPECT_TRUE (readNow (handle).empty()) << "one reply per request";
        EXPECT_EQ (sim::noiseCancelState (deviceId), c.stateAfter);
        EXPECT_EQ (sim::gain (deviceId), c.gainAfter);
    }

    // The case name becomes part of the test name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    INSTANTIATE_TEST_SUITE_P (Replies, ReplyTest, ::testing::ValuesIn (replyCases),
                              [] (const auto& testCase) { return std::string (testCase.param.name); });

    //==============================================================================
    struct UnansweredCase
    {
        const char* name;
        Bytes request;
    };

    void PrintTo (const UnansweredCase& c, std::ostream* out) { *out << c.name; }

    struct UnansweredTest : public SimulatedDeviceFixture, public ::testing::WithParamInterface<UnansweredCase> {};

    // Works on a copy and does not recompute the checksum. Changing byte 0 therefore leaves a
    // matching checksum, while changing one of bytes 1 to 9 spoils it as well.
    Bytes withByte (Bytes bytes, size_t index, unsigned char value)
    {
        bytes[index] = value;
        return bytes;
    }

    // A shorter size cuts bytes off the end, which takes away half of the checksum at 11; a longer
    // one adds zeros.
    Bytes resized (Bytes bytes, size_t size)
    {
        bytes.resize (size, 0);
        return bytes;
    }

    // Many cases start from noiseCancelOff because the device begins with noise cancelling on: if
    // such a report were obeyed by mistake, the state would change and the test would notice. The
    // frame cases carry correct checksums, so type, command or value alone is the reason that no
    // answer comes.
    const UnansweredCase unansweredCases[] =
    {
        { "Heartbeat",              heartbeat },
        { "WrongReportId",          withByte (noiseCancelOff, 0, 0x52) },
        { "WrongMarker",            withByte (noiseCancelOff, 1, 0xC5) },
        { "WrongLengthByte",        withByte (noiseCancelOff, 2, 0x0C) },
        { "WrongChecksum",          withByte (noiseCancelOff, 10, 0xE8) },
        { "ChecksumCoversByteNine", withByte (gain50, 9, 0x01) },
        { "ShortReport",            resized (noiseCancelOff, 11) },
        { "LongReport",             resized (noiseCancelOff, 13) },
        { "UnknownType",            frame (5, 0x2027, 0) },
        { "UnknownCommand",         frame (3, 0x3000, 0) },
        { "UnknownQueryValue",      frame (6, 0x000B, 2) },
        { "FactoryResetWithoutOne", frame (3, 0x100A, 2) },
    };

    TEST_P (UnansweredTest, IsRecordedButNotAnsweredAndChangesNothing)
    {
        const auto& c = GetParam();

        // To hidapi the write succeeds with the full length even when the device makes nothing of
        // the content, as the transport does not judge it.
        ASSERT_EQ (write (handle, c.request), (int) c.request.size());
        EXPECT_TRUE (readNow (handle).empty());

        const auto written = sim::writtenReports();
        ASSERT_EQ (written.size(), 1u);
        EXPECT_EQ (written[0].bytes, c.request);
        EXPECT_EQ (written[0].deviceId, deviceId);
        EXPECT_EQ (sim::noiseCancelState (deviceId), 1);
        EXPECT_EQ (sim::gain (deviceId), 50);
    }

    INSTANTIATE_TEST_SUITE_P (Unanswered, UnansweredTest, ::testing::ValuesIn (unansweredCases),
                              [] (const auto& testCase) { return std::string (testCase.param.name); });

    //==============================================================================
    TEST_F (SimulatedDeviceFixture, FirmwareAndModelComeFromTheDeviceSpec)
    {
        // The values differ from the defaults of DeviceSpec, so a reply with fixed numbers would
        // not pass.
        sim::DeviceSpec spec;
        spec.path = "sim:other";
        spec.firmwareMajor = 2;
        spec.firmwareMinor = 3;
        spec.firmwarePatch = 4;
        spec.modelWord5 = 0x3131;
        sim::plug (spec);
        auto* other = hid_open_path ("sim:other");
        ASSERT_NE (other, nullptr);

        write (other, firmwareQuery);
        write (other, modelQuery);
        // Replies queue up in the order of the writes, so the first read belongs to the firmware
        // query and the second to the model query.
        const auto firmware = readNow (other);
        const auto model = readNow (other);
        ASSERT_EQ (firmware.size(), 64u);
        ASSERT_EQ (model.size(), 64u);
        // Word n of a reply sits at byte 6 + 2 * (n - 1), so bytes 10, 12 and 14 are words 3, 4
        // and 5.
        EXPECT_EQ (wordAt (firmware, 10), 2);
        EXPECT_EQ (wordAt (firmware, 12), 3);
        EXPECT_EQ (wordAt (firmware, 14), 4);
        EXPECT_EQ (wordAt (model, 14), 0x3131);
        EXPECT_TRUE (readNow (handle).empty()) << "replies go to the device written to";
        hid_close (other);
    }

    TEST_F (SimulatedDeviceFixture, InputIsReadInOrderAndCutToTheBuffer)
    {
        // The state query is written between two fed reports to show that replies and fed input
        // share one queue.
        sim::feedInput (deviceId, { 1, 2, 3 });
        write (handle, stateQuery);
        sim::feedInput (deviceId, {});
        sim::feedInput (deviceId, Bytes (70, 0xAB));
        sim::feedInput (deviceId, { 9, 8, 7, 6 });

        EXPECT_EQ (readNow (handle), (Bytes { 1, 2, 3 }));
        EXPECT_EQ (wordAt (readNow (handle), 6), 0x2027);
        // This is the empty report, not the end of the queue: it takes up one read of its own, and
        // the next read gets the report of 70 bytes, cut to 64.
        EXPECT_TRUE (readNow (handle).empty());
        EXPECT_EQ (readNow (handle), Bytes (64, 0xAB));
        // The bytes 7 and 6 that did not fit are lost, not kept for the next read, which is why
        // the queue is empty afterwards.
        EXPECT_EQ (readNow (handle, 2), (Bytes { 9, 8 }));
        EXPECT_TRUE (readNow (handle).empty());
    }

    TEST_F (SimulatedDeviceFixture, UnplugKillsTheHandleAndReplugLeavesItDead)
    {
        sim::feedInput (deviceId, { 1 });
        sim::unplug (deviceId);

        unsigned char buffer[64] = {};
        EXPECT_EQ (write (handle, heartbeat), -1);
        EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), 0), -1);
        EXPECT_EQ (hid_enumerate (0, 0), nullptr);
        EXPECT_EQ (hid_open_path ("sim:0"), nullptr);
        EXPECT_TRUE (sim::writtenReports().empty());
        EXPECT_EQ (sim::failedWriteCount(), 1);
        // The unplugged device's handle still counts as open, because only closing it, or a reset,
        // gives it up.
        EXPECT_EQ (sim::openHandleCount(), 1);

        sim::replug (deviceId);
        EXPECT_EQ (write (handle, heartbeat), -1);
        EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), 0), -1);

        auto* fresh = hid_open_path ("sim:0");
        ASSERT_NE (fresh, nullptr);
        EXPECT_TRUE (readNow (fresh).empty()) << "input queued before the unplug is gone";
        EXPECT_EQ (write (fresh, stateQuery), 12);
        EXPECT_EQ (readNow (fresh).size(), 64u);

        // The device is plugged in at this moment. The replug still counts as a new connection, so
        // the handle just opened goes dead while the device itself can be opened again.
        sim::replug (deviceId);
        EXPECT_EQ (write (fresh, stateQuery), -1) << "a replug of a plugged device kills its handles too";
        hid_close (fresh);
        EXPECT_EQ (sim::openHandleCount(), 1);
    }

    TEST_F (SimulatedDeviceFixture, RefusedOpenAndFailedWrites)
    {
        sim::setRefuseOpen (deviceId, true);
        EXPECT_EQ (hid_open_path ("sim:0"), nullptr);
        EXPECT_EQ (hid_open (0x352F, 0x0105, nullptr), nullptr);
        // An open that fails has no handle to carry its error, so the reason is found under the
        // null handle.
        EXPECT_STRNE (hid_error (nullptr), L"Success");
        sim::setRefuseOpen (deviceId, false);
        auto* second = hid_open (0x352F, 0x0105, L"VRX50-0001");
        EXPECT_NE (second, nullptr);
        hid_close (second);

        sim::setFailWrites (deviceId, true);
        EXPECT_EQ (write (handle, noiseCancelOff), -1);
        EXPECT_TRUE (sim::writtenReports().empty());
        // A write that fails must not reach the device either: noise cancelling stays on although
        // the report would have switched it off. The same report gets through below once the
        // failure is lifted.
        EXPECT_EQ (sim::noiseCancelState (deviceId), 1);
        EXPECT_EQ (sim::failedWriteCount(), 1);
        sim::setFailWrites (deviceId, false);
        EXPECT_EQ (write (handle, noiseCancelOff), 12);
    }

    TEST_F (SimulatedDeviceFixture, UnknownAndClosedHandlesFailWithoutCrashing)
    {
        int notAHandle = 0;
        // The address of a local variable stands for a pointer that no open call returned. It must
        // only be compared with the known handles and never be read through as a handle.
        auto* bogus = reinterpret_cast<hid_device*> (&notAHandle);
        unsigned char buffer[64] = {};
        wchar_t text[16] = {};

        // Closing twice must be harmless, and the closed address is used again below to check that
        // it is still recognised as closed.
        auto* closed = hid_open_path ("sim:0");
        hid_close (closed);
        hid_close (closed);

        for (auto* dead : { bogus, closed, (hid_device*) nullptr })
        {
            EXPECT_EQ (write (dead, heartbeat), -1);
            EXPECT_EQ (hid_read_timeout (dead, buffer, sizeof (buffer), 0), -1);
            EXPECT_EQ (hid_read (dead, buffer, sizeof (buffer)), -1);
            EXPECT_EQ (hid_set_nonblocking (dead, 1), -1);
            EXPECT_EQ (hid_get_product_string (dead, text, 16), -1);
            EXPECT_EQ (hid_get_device_info (dead), nullptr);
            EXPECT_NE (hid_error (dead), nullptr);
            hid_close (dead);
        }

        EXPECT_EQ (write (handle, Bytes {}), -1);
        EXPECT_EQ (hid_write (handle, nullptr, 12), -1);
        EXPECT_EQ (hid_read_timeout (handle, nullptr, 64, 0), -1);
        EXPECT_EQ (hid_open_path (nullptr), nullptr);
        hid_free_enumeration (nullptr);
        // A pointer that is not the head of a list still alive must be left alone; deleting it
        // would damage the stack variable behind it.
        hid_free_enumeration (reinterpret_cast<hid_device_info*> (&notAHandle));
        EXPECT_EQ (sim::openHandleCount(), 1);
    }

    TEST_F (SimulatedDeviceFixture, EnumerationListsPluggedDevicesInPlugOrder)
    {
        sim::DeviceSpec second;
        second.productId = 0x0107;
        second.interfaceNumber = 2;
        second.hasSerial = false;
        second.hasPath = false;
        sim::DeviceSpec foreign;
        foreign.vendorId = 0x1234;
        foreign.path = "sim:foreign";
        sim::plug (second);
        sim::plug (foreign);

        // Zero for both ids matches every device, so the foreign one is listed too.
        auto* all = hid_enumerate (0, 0);
        ASSERT_NE (all, nullptr);
        ASSERT_NE (all->next, nullptr);
        ASSERT_NE (all->next->next, nullptr);
        EXPECT_EQ (all->next->next->next, nullptr);
        EXPECT_STREQ (all->path, "sim:0");
        EXPECT_EQ (all->vendor_id, 0x352F);
        EXPECT_EQ (all->product_id, 0x0105);
        EXPECT_STREQ (all->serial_number, L"VRX50-0001");
        EXPECT_STREQ (all->manufacturer_string, L"Hushwell");
        EXPECT_STREQ (all->product_string, L"VRX50");
        EXPECT_EQ (all->bus_type, HID_API_BUS_USB);
        EXPECT_EQ (all->next->path, nullptr);
        EXPECT_EQ (all->next->serial_number, nullptr);
        EXPECT_EQ (all->next->interface_number, 2);
        EXPECT_EQ (all->next->next->vendor_id, 0x1234);
        hid_free_enumeration (all);

        auto* ours = hid_enumerate (0x352F, 0x0107);
        ASSERT_NE (ours, nullptr);
        EXPECT_EQ (ours->product_id, 0x0107);
        EXPECT_EQ (ours->next, nullptr);
        hid_free_enumeration (ours);

        EXPECT_EQ (hid_enumerate (0x352F, 0x0999), nullptr);
        EXPECT_EQ (hid_open (0x352F, 0x0107, L"VRX50-0001"), nullptr) << "no serial never matches a serial";

        // The first device moves behind the second one. With product id 0 as wildcard both of our
        // devices match, so the head of the list shows the new order.
        sim::replug (deviceId);
        auto* reordered = hid_enumerate (0x352F, 0);
        ASSERT_NE (reordered, nullptr);
        EXPECT_EQ (reordered->product_id, 0x0107) << "a replugged device comes last";
        hid_free_enumeration (reordered);
    }

    TEST_F (SimulatedDeviceFixture, StringsAreCutToTheBuffer)
    {
        // Room for six characters means five and the terminator. With a length of 0 not even the
        // terminator fits, so that call fails.
        wchar_t text[6] = {};
        EXPECT_EQ (hid_get_manufacturer_string (handle, text, 6), 0);
        EXPECT_STREQ (text, L"Hushw");
        EXPECT_EQ (hid_get_serial_number_string (handle, text, 6), 0);
        EXPECT_STREQ (text, L"VRX50");
        EXPECT_EQ (hid_get_product_string (handle, text, 0), -1);

        sim::DeviceSpec anonymous;
        anonymous.hasSerial = false;
        anonymous.path = "sim:anonymous";
        sim::plug (anonymous);
        auto* other = hid_open_path ("sim:anonymous");
        EXPECT_EQ (hid_get_serial_number_string (other, text, 6), -1);
        ASSERT_NE (hid_get_device_info (other), nullptr);
        EXPECT_STREQ (hid_get_device_info (other)->path, "sim:anonymous");
        hid_close (other);
    }

    TEST_F (SimulatedDeviceFixture, CallsAfterExitAreCountedUntilTheNextInit)
    {
        EXPECT_FALSE (sim::exitCalled());
        hid_exit();
        EXPECT_TRUE (sim::exitCalled());
        // The exit call itself is not counted, only what follows it.
        EXPECT_EQ (sim::callsAfterExit(), 0);

        // This makes two calls, the enumeration and the freeing of its list; the write after them
        // is the third.
        hid_free_enumeration (hid_enumerate (0, 0));
        write (handle, heartbeat);
        EXPECT_EQ (sim::callsAfterExit(), 3);

        hid_init();
        // After hid_init calls are in order again, so the count stays at 3 and is not set back
        // either.
        write (handle, heartbeat);
        EXPECT_EQ (sim::callsAfterExit(), 3);

        sim::reset();
        EXPECT_FALSE (sim::exitCalled());
        EXPECT_EQ (sim::callsAfterExit(), 0);
        EXPECT_EQ (sim::openHandleCount(), 0);
    }

    //==============================================================================
    TEST_F (SimulatedDeviceFixture, WaitingReadWakesForInputAndForUnplug)
    {
        unsigned char buffer[64] = {};
        // It does not matter which thread comes first: input fed before the read is waiting in the
        // queue, input fed later wakes the read. The same holds for the unplugging below, where
        // the read returns -1 either way.
        std::thread feeder ([this] { sim::feedInput (deviceId, { 5, 6 }); });
        EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), -1), 2);
        EXPECT_EQ (buffer[0], 5);
        feeder.join();

        std::thread puller ([this] { sim::unplug (deviceId); });
        EXPECT_EQ (hid_read (handle, buffer, sizeof (buffer)), -1);
        puller.join();
    }

    TEST_F (SimulatedDeviceFixture, WriteDuringAWaitingReadIsTakenAtOnceAndTheReadWaitsOn)
    {
        EXPECT_FALSE (sim::waitForWaitingRead (0)) << "nobody reads yet";

        int readCount = 0;
        unsigned char buffer[64] = {};
        std::thread reader ([&] { readCount = hid_read_timeout (handle, buffer, sizeof (buffer), 10000); });

        ASSERT_TRUE (sim::waitForWaitingRead (5000));
        EXPECT_EQ (write (handle, heartbeat), (int) heartbeat.size()) << "the write does not wait for the read";
        EXPECT_EQ (sim::writtenReports().size(), 1u);
        // The write wakes the reader, which finds no input and waits again. It does so without
        // giving up the mutex in between, so nobody can see a moment in which no read is waiting.
        EXPECT_TRUE (sim::waitForWaitingRead (0)) << "an unanswered report leaves the read waiting";

        write (handle, stateQuery);
        reader.join();
        // The reader thread sets readCount and the buffer, so they may be looked at only after the
        // join.
        EXPECT_EQ (readCount, 64);
        EXPECT_EQ (wordAt (Bytes (buffer, buffer + 64), 6), 0x2027) << "the read ends with the reply to the query";
        EXPECT_FALSE (sim::waitForWaitingRead (0));
    }

    TEST_F (SimulatedDeviceFixture, AStalledWriteLeavesOtherCallsFreeAndEndsAsAskedOrWithItsDevice)
    {
        EXPECT_EQ (sim::openCount(), 1);
        sim::setWriteStall (deviceId, 10000, false);

        // While a write stalls, reads and the test's control go on; unplugging ends the write.
        std::atomic<int> stalledResult { 0 };
        std::thread writer ([&] { stalledResult = write (handle, heartbeat); });

        // Once the count is above 0 the writer is known to be inside its stall, so the calls below
        // really meet a write in progress.
        while (sim::stallingWriteCount() == 0)
            std::this_thread::yield();

        unsigned char buffer[64] = {};
        // Returning at once, well before the 10 seconds of the stall are over, shows that the
        // stalled write does not hold the simulator's mutex.
        EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), 0), 0);
        sim::unplug (deviceId);
        writer.join();
        EXPECT_EQ (stalledResult, -1);
        EXPECT_TRUE (sim::writtenReports().empty());

        // A short stall is taken or, as after the kernel's time-out, fails.
        sim::replug (deviceId);
        // The old handle stays dead after the replug, so the second half needs a new one. The 10
        // second stall is still set on the device and is replaced in the loop.
        auto* again = hid_open_path ("sim:0");
        EXPECT_EQ (sim::openCount(), 2);

        for (const auto fails : { false, true })
        {
            // Clears the record for each round, so the count checked below belongs to this round
            // alone.
            sim::clearWrittenReports();
            sim::setWriteStall (deviceId, 50, fails);
            const auto before = std::chrono::steady_clock::now();
            EXPECT_EQ (write (again, heartbeat), fails ? -1 : 12);
            EXPECT_GE (std::chrono::steady_clock::now() - before, std::chrono::milliseconds (50));
            EXPECT_EQ (sim::writtenReports().size(), fails ? 0u : 1u);
        }

        hid_close (again);
    }

    TEST_F (SimulatedDeviceFixture, AFloodingDeviceAnswersEveryReadAfterItsQueuedInput)
    {
        sim::feedInput (deviceId, { 1 });
        sim::setInputFlood (deviceId, { { 2 }, { 3 } });

        unsigned char buffer[64] = {};
        std::vector<int> firstBytes;

        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), 0), 1);
            firstBytes.push_back (buffer[0]);
        }

        // The queued report comes first, then the two flood reports take turns: 2, 3, 2, 3.
        EXPECT_EQ (firstBytes, (std::vector<int> { 1, 2, 3, 2, 3 }));

        sim::setInputFlood (deviceId, {});
        EXPECT_EQ (hid_read_timeout (handle, buffer, sizeof (buffer), 0), 0);
    }

    TEST_F (SimulatedDeviceFixture, ConcurrentWritesReadsAndScansStayConsistent)
    {
        constexpr int queries = 300;
        constexpr int fedReports = 200;
        std::atomic<bool> scanning { true };
        int replies = 0, fed = 0, idleReads = 0;

        std::thread writer ([&] {
            for (int i = 0; i < queries; ++i)
                write (handle, stateQuery);
        });

        std::thread feeder ([&] {
            for (int i = 0; i < fedReports; ++i)
                sim::feedInput (deviceId, { 0x52, 0x00, (unsigned char) i });
        });

        std::thread scanner ([&] {
            while (scanning)
            {
                hid_free_enumeration (hid_enumerate (0x352F, 0));
                sim::writtenReports();
                sim::openHandleCount();
            }
        });

        // Twenty idle reads of 500 ms each end the loop after about 10 seconds, so a lost report
        // shows up as a wrong count below instead of a test that never finishes.
        while (replies + fed < queries + fedReports && idleReads < 20)
        {
            unsigned char buffer[64] = {};
            const auto count = hid_read_timeout (handle, buffer, sizeof (buffer), 500);

            if (count == 0)
                ++idleReads;
            else if (buffer[1] == 0xC4)
                ++replies;
            else
                ++fed;
        }

        writer.join();
        feeder.join();
        scanning = false;
        scanner.join();

        EXPECT_EQ (replies, queries);
        EXPECT_EQ (fed, fedReports);
        // Fed input is not a write, so exactly 300 reports are on record: waiting for 300 succeeds
        // at once and waiting for 301 fails.
        EXPECT_TRUE (sim::waitForWrites ((size_t) queries, 0));
        EXPECT_FALSE (sim::waitForWrites ((size_t) queries + 1, 0));
    }
}
