// Counts heap traffic on the thread that renders blocks. The global allocation functions of this
// test program are replaced by counting ones; on glibc the C allocator is wrapped as well, because
// the framework's buffers and arrays take their memory from malloc and realloc, not from new.
// Under AddressSanitizer, which owns the allocator, its allocation hooks do the counting instead.
#include <gtest/gtest.h>
#include "PluginProcessor.h"

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <tuple>
#include <vector>
#include "support/Parameters.h"

using zivo::test::setReal;

#if defined(__SANITIZE_ADDRESS__)
 // GCC marks an AddressSanitizer build with __SANITIZE_ADDRESS__; Clang reports it only through
 // __has_feature, which the next branch checks.
 #define ZIVO_WATCH_THROUGH_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define ZIVO_WATCH_THROUGH_SANITIZER 1
 #endif
#endif
#ifndef ZIVO_WATCH_THROUGH_SANITIZER
 // Without a sanitizer, the counting replacements of new, delete and, on glibc, the C allocator
 // are compiled in.
 #define ZIVO_WATCH_THROUGH_SANITIZER 0
#endif

#if ZIVO_WATCH_THROUGH_SANITIZER
 #define ZIVO_WRAP_C_ALLOCATOR 0
 // Nothing is wrapped here, but the sanitizer's hooks still report C allocations, so the watch
 // test below can ask for C-allocator traffic.
 #define ZIVO_WATCH_C_ALLOCATOR 1
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));
#elif defined(__GLIBC__)
 // On glibc, malloc and its family are replaced and forwarded to glibc's own entry points below;
 // calling malloc from inside the replacement malloc would recurse.
 #define ZIVO_WRAP_C_ALLOCATOR 1
 #define ZIVO_WATCH_C_ALLOCATOR 1
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
}
#else
 // Elsewhere only new and delete are counted, so the watch test expects one allocation instead of
 // two.
 #define ZIVO_WRAP_C_ALLOCATOR 0
 #define ZIVO_WATCH_C_ALLOCATOR 0
#endif

namespace allocationWatch
{
// Shared by all threads, hence atomic; each test zeroes them before opening a window.
std::atomic<long> allocations { 0 };
std::atomic<long> releases { 0 };
// Per thread, so allocations made by other threads while a block renders are not counted.
thread_local bool watching = false;

inline void noteAllocation() noexcept
{
    if (watching)
        ++allocations;
}

inline void noteRelease (const volatile void* p) noexcept
{
    // A null pointer is not counted, since releasing null does nothing.
    if (p != nullptr && watching)
        ++releases;
}

inline void* rawAllocate (std::size_t size) noexcept
{
   #if ZIVO_WRAP_C_ALLOCATOR
    // A zero-byte request becomes one byte, so operator new (0) still returns a usable non-null
    // pointer.
    return __libc_malloc (size == 0 ? 1 : size);
   #else
    return std::malloc (size == 0 ? 1 : size);
   #endif
}

inline void* rawAllocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    void* p = nullptr;
    // posix_memalign needs an alignment of at least sizeof (void*); on a 64-bit target a requested
    // alignment of 4 becomes 8.
    const auto align = juce::jmax ((std::size_t) alignment, sizeof (void*));
    // posix_memalign returns zero on success and leaves p unset otherwise, so any failure gives
    // nullptr.
    return posix_memalign (&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

inline void rawRelease (void* p) noexcept
{
   #if ZIVO_WRAP_C_ALLOCATOR
    // Going straight to glibc here keeps the replacement free from noting the same release a
    // second time.
    __libc_free (p);
   #else
    std::free (p);
   #endif
}

inline void* allocateOrThrow (std::size_t size)
{
    // Noted before the attempt, so a request that fails and throws still counts as heap traffic.
    noteAllocation();
    if (auto* p = rawAllocate (size))
        return p;
    throw std::bad_alloc();
}

inline void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    if (auto* p = rawAllocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}

inline void release (void* p) noexcept
{
    noteRelease (p);
    rawRelease (p);
}

// Counts only what the calling thread does between start() and stop().
struct Window
{
    void start() { watching = true; }
    void stop() { watching = false; }
};
} // namespace allocationWatch

#if ZIVO_WATCH_THROUGH_SANITIZER
namespace allocationWatch
{
// Replacing malloc or operator new would take the allocator away from the sanitizer; its hooks
// see every allocation and release, from new and from the C allocator alike.
void onSanitizerAllocation (const volatile void*, std::size_t) { noteAllocation(); }
void onSanitizerRelease (const volatile void* p) { noteRelease (p); }
// Installed from a namespace-scope initializer, so the hooks are in place before main and before
// any test runs.
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onSanitizerAllocation, onSanitizerRelease);
} // namespace allocationWatch
#else
 #if ZIVO_WRAP_C_ALLOCATOR
extern "C" void* malloc (std::size_t size) noexcept
{
    allocationWatch::noteAllocation();
    // Unlike rawAllocate, a zero size is passed through to glibc unchanged.
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    allocationWatch::noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size) noexcept
{
    // Each realloc counts as one allocation, whether it grows, shrinks or moves the block; no
    // release is noted for the old block.
    allocationWatch::noteAllocation();
    return __libc_realloc (p, size);
}

extern "C" void free (void* p) noexcept
{
    allocationWatch::release (p);
}
 #endif

// Every operator new form ends in malloc or posix_memalign, so every delete form can hand its
// pointer to free.
void* operator new (std::size_t size) { return allocationWatch::allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocationWatch::allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms count the request but return nullptr on failure instead of throwing.
    allocationWatch::noteAllocation();
    return allocationWatch::rawAllocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    allocationWatch::noteAllocation();
    return allocationWatch::rawAllocate (size);
}
void* operator new (std::size_t size, std::align_val_t a) { return allocationWatch::allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocationWatch::allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    allocationWatch::noteAllocation();
    return allocationWatch::rawAllocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    allocationWatch::noteAllocation();
    return allocationWatch::rawAllocateAligned (size, a);
}

// Size and alignment are ignored: blocks from malloc and from posix_memalign are both released
// through free.
void operator delete (void* p) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p) noexcept { allocationWatch::release (p); }
void operator delete (void* p, std::size_t) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p, std::size_t) noexcept { allocationWatch::release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { allocationWatch::release (p); }
void operator delete (void* p, std::align_val_t) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { allocationWatch::release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { allocationWatch::release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { allocationWatch::release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { allocationWatch::release (p); }
#endif

namespace
{
// A host that is playing at a steady tempo.
struct PlayingHost : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (132.0);
        info.setIsPlaying (true);
        // The test advances samplePosition after each block, so the host's time follows the
        // rendered samples.
        info.setTimeInSamples (samplePosition);
        return info;
    }

    juce::int64 samplePosition = 0;
};

constexpr int maxBlock = 512;
// One warm-up of 120 blocks covers a full 120-block cycle of the between-block changes; the 360
// measured blocks cover three more.
constexpr int warmUpBlocks = 120;
constexpr int measuredBlocks = 360;
// Cycled by block index: block 9 takes 9 % 8 = 1, so 480 samples. None exceeds maxBlock, so the
// buffer never needs more room than it was made with.
constexpr int blockSizes[] { 512, 480, 64, 1, 300, 512, 33, 256 };

// Notes in and out of the bass range, overlapping and released, with some other traffic.
juce::MidiBuffer blockEvents (int block, int numSamples)
{
    juce::MidiBuffer midi;
    midi.ensureSize (8192); // a host hands over buffers with room; the processor may add events
    // Index of the block's last sample. For a 33-sample block, last is 32, so last / 2 = 16, last
    // / 3 = 10 and last / 4 = 8. For a 1-sample block, every event lands on sample 0.
    const int last = numSamples - 1;
    // Odd blocks carry no events; the 12-block pattern divides the 120-block phase cycle evenly.
    switch (block % 12)
    {
        case 0: midi.addEvent (juce::MidiMessage::noteOn (1, 36, 0.9f), 0); break;
        // Note 43 starts while 36 is still held; 36 is released at the end of the same block.
        case 2: midi.addEvent (juce::MidiMessage::noteOn (1, 43, (juce::uint8) 70), last / 2);
                midi.addEvent (juce::MidiMessage::noteOff (1, 36), last); break;
        case 4: midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0); // above the range: dropped
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), last / 3);
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), last / 2); break;
        case 6: midi.addEvent (juce::MidiMessage::noteOff (1, 43), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, 12, 1.0f), last); break;
        case 8: midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.3f), last / 4);
                // The release of 12 shares its sample with the start of 48.
                midi.addEvent (juce::MidiMessage::noteOff (1, 12), last / 4); break;
        case 10: midi.addEvent (juce::MidiMessage::noteOff (1, 48), last);
                 midi.addEvent (juce::MidiMessage::noteOff (1, 60), last); break;
        default: break;
    }
    return midi;
}
} // namespace

// channels, arpeggiator on, chorus mode
class RealtimeAllocation : public ::testing::TestWithParam<std::tuple<int, bool, int>> {};

TEST_P (RealtimeAllocation, ProcessBlockNeverTouchesTheHeap)
{
    const auto [channels, arpOn, chorusMode] = GetParam();

    TARNSynthZivoProcessor p;
    // Stereo runs keep the processor's default layout; only mono changes it.
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (p.setBusesLayout (layout));
    }
    PlayingHost host;
    p.setPlayHead (&host);
    // The rate is set on the processor before prepareToPlay, as a host's wrapper does.
    p.setRateAndBufferSizeDetails (44100.0, maxBlock);
    p.prepareToPlay (44100.0, maxBlock);

    // Parameters change after preparation and before warm-up, so any work they cause happens
    // outside the measured blocks.
    setReal (p, "ARP_ON", arpOn ? 1.0f : 0.0f);
    setReal (p, "ARP_RATE", 2.0f);
    setReal (p, "JUNO_CHORUS", (float) chorusMode);
    setReal (p, "SAT_MIX", 0.5f);
    setReal (p, "SATURATION", 0.6f);
    setReal (p, "MOVEMENT", 0.7f);
    setReal (p, "WIDTH", 0.8f);
    setReal (p, "MODE", 1.0f);
    setReal (p, "HARMONICS", 0.6f);
    setReal (p, "WARMTH", 0.4f);
    setReal (p, "FILTER_ENV", 0.5f);

    // Every block's events and the buffer are made before anything is counted.
    const int totalBlocks = warmUpBlocks + measuredBlocks;
    // push_back allocates, so every block's input is built here, before any counting starts.
    std::vector<juce::MidiBuffer> events;
    std::vector<int> sizes;
    for (int b = 0; b < totalBlocks; ++b)
    {
        sizes.push_back (blockSizes[b % (int) std::size (blockSizes)]);
        events.push_back (blockEvents (b, sizes.back()));
    }
    // Made at full size once; setSize below only narrows it.
    juce::AudioBuffer<float> buffer (channels, maxBlock);

    // Counters are shared, so values left by earlier parameter runs are cleared here.
    allocationWatch::allocations = 0;
    allocationWatch::releases = 0;
    allocationWatch::Window window;

    for (int b = 0; b < totalBlocks; ++b)
    {
        // Between blocks, as the message thread would: automation, the on-screen keys, the arpeggiator switch.
        const int phase = b % 120;
        if (phase == 30) { setReal (p, "WIDTH", 0.2f); setReal (p, "MASTER_VOLUME", 0.5f); }
        if (phase == 40) p.keyboardState.noteOn (1, 40, 0.8f);
        if (phase == 60) { setReal (p, "WIDTH", 0.8f); setReal (p, "MASTER_VOLUME", 0.85f); }
        if (phase == 70) p.keyboardState.noteOff (1, 40, 0.0f);
        if (phase == 80 && arpOn) setReal (p, "ARP_ON", 0.0f); // stops the sounding arpeggio
        if (phase == 100 && arpOn) setReal (p, "ARP_ON", 1.0f);

        // With avoidReallocating set to true and a size of at most maxBlock, setSize reuses the
        // existing storage.
        buffer.setSize (channels, sizes[(size_t) b], false, false, true);
        const bool measured = b >= warmUpBlocks;
        if (measured)
            window.start();
        p.processBlock (buffer, events[(size_t) b]);
        // Stopped right after each block, so the between-block changes of the next iteration, made
        // on this same thread, are never counted.
        window.stop();
        host.samplePosition += sizes[(size_t) b];
    }

    EXPECT_EQ (allocationWatch::allocations.load(), 0);
    EXPECT_EQ (allocationWatch::releases.load(), 0);
    // host is destroyed before p, since locals die in reverse order; clearing the play head first
    // leaves p no pointer to it.
    p.setPlayHead (nullptr);
}

std::string caseName (const ::testing::TestParamInfo<std::tuple<int, bool, int>>& info)
{
    // For the parameters (1, true, 2), this gives "MonoArpOnChorus2".
    return std::string (std::get<0> (info.param) == 1 ? "Mono" : "Stereo")
         + (std::get<1> (info.param) ? "ArpOn" : "ArpOff")
         + "Chorus" + std::to_string (std::get<2> (info.param));
}

// Two layouts, two arpeggiator states and four chorus modes: 16 cases.
INSTANTIATE_TEST_SUITE_P (BusesArpAndChorus, RealtimeAllocation,
                          ::testing::Combine (::testing::Values (1, 2), ::testing::Bool(), ::testing::Values (0, 1, 2, 3)),
                          caseName);

// The watch itself must see what it is meant to catch, or the test above proves nothing.
TEST (RealtimeAllocationWatch, SeesFrameworkAndLibraryAllocations)
{
    allocationWatch::allocations = 0;
    allocationWatch::releases = 0;
    allocationWatch::Window window;
    window.start();
    {
        // make_unique goes through operator new; the buffer's storage comes from the C allocator.
        auto owned = std::make_unique<int> (3);
        juce::AudioBuffer<float> grown (2, 64);
        juce::ignoreUnused (owned, grown);
    }
    window.stop();
    // Where the C allocator is watched, both the int and the buffer count; elsewhere only the int
    // does.
    EXPECT_GE (allocationWatch::allocations.load(), ZIVO_WATCH_C_ALLOCATOR ? 2 : 1);
    EXPECT_GE (allocationWatch::releases.load(), ZIVO_WATCH_C_ALLOCATOR ? 2 : 1);
}
