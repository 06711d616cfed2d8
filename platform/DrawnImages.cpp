#include "DrawnImages.h"

#include "FreedMemory.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

#include <map>
#include <mutex>

namespace DrawnImages
{
    namespace
    {
        // Made ahead of need, each until atSize takes it.
        std::mutex madeAheadLock;
        std::map<juce::String, juce::Image> madeAhead;

        juce::Image decodeStored (const juce::String& resourceName)
        {
            int dataSize = 0;
            const auto* data = vantor::Resources::getData (resourceName, dataSize);

            if (data == nullptr)
                return {};

            // Not through the image cache, which would keep the stored size for its time-out.
            return juce::ImageFileFormat::loadFrom (data, (size_t) dataSize);
        }

        juce::Image takeMadeAhead (const juce::String& resourceName)
        {
            const std::lock_guard<std::mutex> lock (madeAheadLock);
            const auto found = madeAhead.find (resourceName);

            if (found == madeAhead.end())
                return {};

            auto image = found->second;
            madeAhead.erase (found);
            return image;
        }
    }

    juce::Image atSize (const juce::String& resourceName, int width, int height)
    {
        if (width <= 0 || height <= 0)
            return {};

        if (const auto ready = takeMadeAhead (resourceName); ready.getBounds() == juce::Rectangle<int> (width, height))
            return ready;

        const auto drawn = decodeStored (resourceName).rescaled (width, height, juce::Graphics::mediumResamplingQuality);

        // The stored size, let go by now, would otherwise stay resident as freed heap.
        FreedMemory::giveBack();
        return drawn;
    }

    void makeAhead (const juce::String& resourceName, int width, int height)
    {
        const auto image = atSize (resourceName, width, height);

        if (! image.isValid())
            return;

        const std::lock_guard<std::mutex> lock (madeAheadLock);
        madeAhead[resourceName] = image;
    }
}
