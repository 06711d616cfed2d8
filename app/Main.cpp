/*
 * Supplies the program's entry point, through which JUCE runs HushwellApplication.
 */
#include "HushwellApplication.h"

START_JUCE_APPLICATION (HushwellApplication)
