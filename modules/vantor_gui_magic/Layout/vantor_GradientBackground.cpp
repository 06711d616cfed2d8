/*
 * Turns a gradient text into a type, an angle and a map of colour stops, writes those back as
 * text, and sets them as a graphics fill. Parsing always starts from a cleared state, so nothing
 * of an earlier text remains. The JUCE gradient is a cache built during drawing for one rectangle;
 * setters and parsing empty it, and drawing rebuilds it when its end points or colour count no
 * longer match. The angle is kept in radians but read and written in degrees.
 */
#include "vantor_GradientBackground.h"

#include "vantor_Stylesheet.h"
#include "../Core/vantor_Identifiers.h"
#include "../Core/vantor_TextHelpers.h"

namespace vantor
{

namespace
{

constexpr float degreesToRadians = 0.017453292f;

/** The first part of a gradient function's name, which selects the kind ("linear", "radial"). */
juce::String gradientKindPrefix (const juce::String& functionName)
{
    return functionName.upToFirstOccurrenceOf ("-", false, false);
}

} // namespace

GradientBackground::GradientBackground()
{
    stops[0.0f] = juce::Colour (0xff000000);
    stops[1.0f] = juce::Colour (0xffffffff);
}

void GradientBackground::clear()
{
    type = none;
    angle = 0.0f;
    stops.clear();
    gradient = juce::ColourGradient();
}

void GradientBackground::setup (const juce::String& text, const Stylesheet& stylesheet)
{
    clear();

    // Empty text restores the constructor's black and white stops but leaves the type at none, so
    // isDrawable stays false.
    if (text.isEmpty())
    {
        stops[0.0f] = juce::Colour (0xff000000);
        stops[1.0f] = juce::Colour (0xffffffff);
        return;
    }

    if (text.startsWith (gradientKindPrefix (IDs::linearGradient)))
        type = linear;
    else if (text.startsWith (gradientKindPrefix (IDs::radialGradient)))
        type = radial;

    auto inner = text.containsChar ('(') ? text.fromFirstOccurrenceOf ("(", false, false) : text;

    if (inner.containsChar (')'))
        inner = inner.upToLastOccurrenceOf (")", false, false);

    auto tokens = splitTokens (inner, ",;");

    // Returning here leaves the stops empty, so nothing is drawable even when the kind was
    // recognised.
    if (tokens.size() < 2)
        return;

    if (type == linear)
    {
        // For a linear gradient the first token is taken as the angle; removing it leaves only
        // stops to be counted below.
        angle = leadingNumber (tokens[0]) * degreesToRadians;
        tokens.remove (0);
    }

    // Stops without a position are spread evenly: three stops give a step of 0.5 and land at 0,
    // 0.5 and 1.
    const auto numStops = tokens.size();
    const auto step = numStops > 1 ? 1.0f / static_cast<float> (numStops - 1) : 0.0f;
    auto position = 0.0f;

    for (const auto& token : tokens)
    {
        const auto words = splitTokens (token, " ");

        // An explicit percentage moves the running position, and later stops without one continue
        // from there. Two stops at the same position share one map key, so the later colour wins.
        if (words.size() > 1)
            position = leadingNumber (words[0]) / 100.0f;

        stops[position] = words.isEmpty() ? juce::Colours::transparentBlack
                                          : stylesheet.getColour (words[words.size() - 1]);
        position += step;
    }
}

juce::String GradientBackground::toString() const
{
    juce::String body;

    if (type == linear)
        body << juce::roundToInt (angle / degreesToRadians) << ",";

    // The map iterates in ascending position, so stops are written sorted whatever order they were
    // read in. Padding keeps leading zeros when the alpha is below 0x10.
    for (const auto& [position, colour] : stops)
        body << juce::roundToInt (position * 100.0f) << "% "
             << juce::String::toHexString (static_cast<int> (colour.getARGB())).paddedLeft ('0', 8) << ",";

    body = body.trimCharactersAtEnd (", ");

    const auto prefix = type == linear ? IDs::linearGradient
                      : type == radial ? IDs::radialGradient
                                       : juce::String ("none");

    return prefix + "(" + body + ")";
}

void GradientBackground::setType (int newType)
{
    type = (newType == linear || newType == radial) ? newType : none;
    gradient = juce::ColourGradient();
}

void GradientBackground::setAngle (float newAngle)
{
    angle = newAngle;
    gradient = juce::ColourGradient();
}

void GradientBackground::setStops (std::map<float, juce::Colour> newStops)
{
    stops = std::move (newStops);
    // Drawing compares only end points and colour count, so new colours at the same count would go
    // unnoticed if the cache were kept.
    gradient = juce::ColourGradient();
}

void GradientBackground::drawGradient (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    if (stops.size() < 2 || bounds.isEmpty())
    {
        g.setColour (juce::Colours::transparentBlack);
        return;
    }

    const auto centre = bounds.getCentre();
    const auto sinA = std::sin (angle);
    const auto cosA = std::cos (angle);
    // Half the gradient line's length. At angle 0 a 100 by 50 rectangle gives 25, and the line
    // runs from the top edge to the bottom; at 90 degrees it gives 50, running right to left.
    const auto length = 0.5f * std::sqrt (juce::square (bounds.getWidth() * sinA) + juce::square (bounds.getHeight() * cosA));

    const juce::Point<float> end { centre.x - length * sinA, centre.y + length * cosA };
    const auto start = type == linear ? juce::Point<float> { centre.x + length * sinA, centre.y - length * cosA }
                                      : centre;

    if (gradient.point1 != start || gradient.point2 != end
        || gradient.getNumColours() != static_cast<int> (stops.size()))
    {
        gradient = juce::ColourGradient();
        gradient.point1 = start;
        gradient.point2 = end;
        gradient.isRadial = type == radial;

        // Positions outside 0 to 1 are clamped. JUCE keeps a single colour at 0, so the gradient
        // can end up with fewer colours than there are stops, which the check below catches.
        for (const auto& [position, colour] : stops)
            gradient.addColour (juce::jlimit (0.0, 1.0, static_cast<double> (position)), colour);
    }

    if (gradient.getNumColours() < 2 || start == end)
    {
        g.setColour (juce::Colours::transparentBlack);
        return;
    }

    g.setGradientFill (gradient);
}

void GradientBackground::drawGradientInPath (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::Path& path)
{
    if (! isDrawable())
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    drawGradient (g, bounds);
    g.fillPath (path);
}

} // namespace vantor
