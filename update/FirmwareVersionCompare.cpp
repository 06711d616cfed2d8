/*
 * Orders two versions by number, not as text, so "10" ranks above "9"; of two equal versions
 * neither is newer.
 */
#include "FirmwareVersionCompare.h"

#include <tuple>

namespace FirmwareVersionCompare
{
    bool isNewer (const FirmwareVersionTexts& a, const FirmwareVersionTexts& b)
    {
        const auto numbers = [] (const FirmwareVersionTexts& version)
        {
            return std::make_tuple (version.major.getIntValue(), version.minor.getIntValue(), version.patch.getIntValue());
        };

        return numbers (a) > numbers (b);
    }
}
