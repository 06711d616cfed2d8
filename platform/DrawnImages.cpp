#include "DrawnImages.h"

#include <vantor_gui_magic/Core/vantor_Resources.h>

#include "BinaryData.h"

namespace DrawnImages
{
    juce::Image atSize (const juce::String& resourceName, int width, int height)
    {
        if (! vantor::Resources::getResourceFileNames().contains (resourceName) || width <= 0 || height <= 0)
            return {};

        int dataSize = 0;
        const auto* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), dataSize);

        if (data == nullptr || dataSize <= 0)
            return {};

        // Not through the image cache, which would keep the stored size for its time-out.
        const auto stored = juce::ImageFileFormat::loadFrom (data, (size_t) dataSize);
        return stored.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
    }
}
