#include "DeviceProtocol.h"

#include <algorithm>
#include <cstring>

using namespace DeviceProtocol;

// libFuzzer's entry point.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// Feeds arbitrary bytes to the input-report parser as a read of that many bytes (the first byte 0xFF
// stands for a failed read) and checks what the parser may deliver for each report type.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    InputReport buffer {};
    std::memcpy (buffer.data(), data, std::min (size, buffer.size()));

    const int result = (size > 0 && data[0] == 0xFF) ? -1 : (int) std::min (size, buffer.size());
    const auto words = parseInputReport (buffer, result);

    if (! words.has_value())
        return 0;

    const auto type = buffer[5];
    const bool valid = result != -1 && buffer[1] == kFrameMarker && words->word6 == 0
                    && (type == kReportSet || type == kReportShort || type == kReportQuery)
                    && (type != kReportShort || (words->word3 == 0 && words->word4 == 0 && words->word5 == 0))
                    && (type != kReportSet || words->word5 == 0);

    if (! valid)
        __builtin_trap();

    return 0;
}
