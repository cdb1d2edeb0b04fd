/*
 * Builds the plugin processor and checks the name it reports.
 */
#include <gtest/gtest.h>
#include "PluginProcessor.h"
// The name must match exactly, including case and spaces.
TEST (Smoke, Constructs) { TARNSynthZivoProcessor p; EXPECT_EQ (p.getName(), "TARN Synth Zivo"); }
