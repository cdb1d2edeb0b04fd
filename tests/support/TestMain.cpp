#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every test program runs with JUCE's message manager, as a host's message thread would.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
