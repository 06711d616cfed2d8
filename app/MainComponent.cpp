#include "MainComponent.h"

MainComponent::MainComponent()
{
    setSize (573, 398);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1d29));
}
