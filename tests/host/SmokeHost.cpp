/*
 * Checks only that the configured VST3 bundle path is a directory.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
TEST (HostSmoke, BundleExists) { EXPECT_TRUE (juce::File (ZIVO_VST3_BUNDLE).isDirectory()); }
