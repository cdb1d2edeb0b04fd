#include "PluginEditor.h"

// The editor's 30 Hz tick: eases the display, lights the rate segment and shows the tempo.
// Not filled in yet.
void TARNSynthZivoEditor::timerCallback()
{
}

// Takes the tempo typed into the box into "ARP_BPM_OVERRIDE". Not filled in yet.
void TARNSynthZivoEditor::takeTypedBpm()
{
}

// Steps "ARP_BPM_OVERRIDE" by one BPM up or down. Not filled in yet.
void TARNSynthZivoEditor::stepBpm (float)
{
}
