#include "DrawnImages.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

#include "BinaryData.h"

#include <map>
#include <mutex>

namespace DrawnImages
{
    namespace
    {
        // Decoded ahead of need, each until atSize takes it.
        std::mutex decodedLock;
        std::map<juce::String, juce::Image> decoded;

        juce::Image decodeStored (const juce::String& resourceName)
        {
            if (! vantor::Resources::getResourceFileNames().contains (resourceName))
                return {};

            int dataSize = 0;
            const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), dataSize);

            if (data == nullptr || dataSize <= 0)
                return {};

            // Not through the image cache, which would keep the stored size for its time-out.
            return juce::ImageFileFormat::loadFrom (data, (size_t) dataSize);
        }

        juce::Image takeDecoded (const juce::String& resourceName)
        {
            const std::lock_guard<std::mutex> lock (decodedLock);
            const auto found = decoded.find (resourceName);

            if (found == decoded.end())
                return {};

            auto image = found->second;
            decoded.erase (found);
            return image;
        }
    }

    juce::Image atSize (const juce::String& resourceName, int width, int height)
    {
        if (width <= 0 || height <= 0)
            return {};

        auto stored = takeDecoded (resourceName);

        if (! stored.isValid())
            stored = decodeStored (resourceName);

        return stored.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
    }

    void decodeAhead (const juce::String& resourceName)
    {
        auto stored = decodeStored (resourceName);

        if (! stored.isValid())
            return;

        const std::lock_guard<std::mutex> lock (decodedLock);
        decoded[resourceName] = stored;
    }
}
