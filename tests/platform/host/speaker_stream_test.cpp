// The speaker as the audio stream plays it: changes stamped with the
// program's clock come out at their stamps to the sample, whenever they were
// made and however the callbacks fall, within the stream's lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/host/speaker_stream.h"

namespace {

using host::SpeakerStream;

constexpr int RATE_HZ = 48000;
constexpr int SAMPLES_PER_MS = RATE_HZ / 1000;
// As the SDL host plays it: 10 ms a callback, 18 ms behind real time.
constexpr int BUFFER_SAMPLES = 480;
constexpr int LEAD_MS = 18;
constexpr std::int16_t HIGH = SpeakerStream::AMPLITUDE;

// What the speaker should give: each tone from the beginning of its wave,
// high for the first half of every period.
void appendTone(std::vector<std::int16_t>& out, int frequencyHz, int samples)
{
    for (int i = 0; i < samples; ++i) {
        const bool firstHalf = 2 * (static_cast<long>(i) * frequencyHz % RATE_HZ) < RATE_HZ;
        out.push_back(frequencyHz <= 0 ? 0 : firstHalf ? HIGH : static_cast<std::int16_t>(-HIGH));
    }
}

// The press room's door knob: 72 tones up by 7 Hz from 500, 72 down from
// 1000, 12 ms each.
std::vector<int> doorKnobSweep()
{
    std::vector<int> tones;
    for (int i = 0; i < 72; ++i) {
        tones.push_back(500 + 7 * i);
    }
    for (int i = 0; i < 72; ++i) {
        tones.push_back(1000 - 7 * i);
    }
    return tones;
}

struct Played {
    std::vector<std::int16_t> samples;
    std::uint64_t firstCallbackMs = 0;
};

// Runs a program that starts each tone when its delay returns (late by up to
// programLatenessMs) against audio callbacks due every buffer but late by up
// to callbackLatenessMs, both at random; stamps are the program's clock, which
// the delays move on by exactly toneMs.
// A stall holds the program up for stallMs more before it starts tone
// stallBefore.
struct Stall {
    std::size_t before = 0;
    std::uint64_t ms = 0;
};

Played playTones(const std::vector<int>& tones, int toneMs, int programLatenessMs, int callbackLatenessMs,
                 unsigned seed, Stall stall = {})
{
    std::mt19937 random(seed);
    SpeakerStream stream(RATE_HZ, LEAD_MS);
    constexpr std::uint64_t START_MS = 5000;
    // Real times, in microseconds, at which the program makes each change.
    struct Change {
        std::uint64_t realUs;
        int frequencyHz;
        std::uint64_t stampMs;
    };
    std::vector<Change> changes;
    for (std::size_t i = 0; i <= tones.size(); ++i) {
        const std::uint64_t stampMs = START_MS + i * static_cast<std::uint64_t>(toneMs);
        const std::uint64_t latenessUs =
            i == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, programLatenessMs * 1000ull)(random);
        const std::uint64_t stallUs = stall.ms > 0 && i >= stall.before ? stall.ms * 1000 : 0;
        changes.push_back({stampMs * 1000 + latenessUs + stallUs, i < tones.size() ? tones[i] : 0, stampMs});
    }

    Played played;
    std::size_t next = 0;
    const std::uint64_t endUs = (START_MS + tones.size() * static_cast<std::uint64_t>(toneMs) + 200) * 1000;
    std::vector<std::int16_t> buffer(BUFFER_SAMPLES);
    std::uint64_t dueUs = (START_MS - 100) * 1000;
    while (dueUs < endUs) {
        const std::uint64_t callbackUs =
            dueUs + std::uniform_int_distribution<std::uint64_t>(0, callbackLatenessMs * 1000ull)(random);
        while (next < changes.size() && changes[next].realUs <= callbackUs) {
            stream.change(changes[next].frequencyHz, changes[next].stampMs);
            ++next;
        }
        stream.render(buffer.data(), BUFFER_SAMPLES, callbackUs / 1000);
        played.samples.insert(played.samples.end(), buffer.begin(), buffer.end());
        dueUs += BUFFER_SAMPLES * 1000000ull / RATE_HZ;
    }
    return played;
}

std::vector<std::int16_t> withoutLeadingSilence(const std::vector<std::int16_t>& samples)
{
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    return {first, samples.end()};
}

TEST(SpeakerStream, EveryToneOfTheSweepIsItsLengthToTheSampleOnAnIdleOrABusyMachine)
{
    const std::vector<int> sweep = doorKnobSweep();
    std::vector<std::int16_t> expected;
    for (const int frequencyHz : sweep) {
        appendTone(expected, frequencyHz, 12 * SAMPLES_PER_MS);
    }
    struct Case {
        const char* what;
        int programLatenessMs;
        int callbackLatenessMs;
    };
    const Case cases[] = {
        {"on time", 0, 0},
        {"delays return up to 4 ms late", 4, 0},
        {"callbacks up to 5 ms late", 0, 5},
        {"both late", 4, 5},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(testing::Message() << c.what << ", seed " << seed);
            const std::vector<std::int16_t> played =
                withoutLeadingSilence(playTones(sweep, 12, c.programLatenessMs, c.callbackLatenessMs, seed).samples);
            ASSERT_GE(played.size(), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), played.begin()))
                << "the sweep as played differs from 144 tones of 576 samples";
            EXPECT_TRUE(std::all_of(played.begin() + static_cast<std::ptrdiff_t>(expected.size()), played.end(),
                                    [](std::int16_t s) { return s == 0; }))
                << "silence after the last tone";
        }
    }
}

// Held up longer than the lead, the program's next change comes after its
// place was played: the tone before it lasts longer, and every later tone is
// whole; none is skipped or cut.
TEST(SpeakerStream, AProgramHeldUpBeyondTheLeadLengthensOneToneAndNoOther)
{
    const std::vector<int> sweep = doorKnobSweep();
    const std::vector<std::int16_t> played =
        withoutLeadingSilence(playTones(sweep, 12, 0, 0, 1, Stall{50, LEAD_MS + 30}).samples);
    std::vector<std::int16_t> expected;
    for (const int frequencyHz : sweep) {
        appendTone(expected, frequencyHz, 12 * SAMPLES_PER_MS);
    }
    // Find where tone 50 starts in what was played: after tone 49, longer.
    const std::size_t toneSamples = 12 * SAMPLES_PER_MS;
    ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + 49 * toneSamples, played.begin()))
        << "the tones before the hold-up";
    std::vector<std::int16_t> tone49;
    appendTone(tone49, sweep[49], 200 * SAMPLES_PER_MS);
    std::size_t lengthOf49 = 0;
    while (played[49 * toneSamples + lengthOf49] == tone49[lengthOf49]) {
        ++lengthOf49;
    }
    // The last samples that fit tone 49 may be tone 50's first by chance.
    const std::size_t start50 = [&] {
        for (std::size_t at = 49 * toneSamples + lengthOf49; at > 49 * toneSamples; --at) {
            if (std::equal(expected.begin() + 50 * toneSamples, expected.end(), played.begin() + at)) {
                return at;
            }
        }
        return std::size_t{0};
    }();
    ASSERT_NE(start50, 0u) << "tones 50 to 143 are not there whole, back to back";
    const std::size_t longer = start50 - 50 * toneSamples;
    // At least the 30 ms the lead did not cover, at most the whole hold-up
    // and a lead more.
    EXPECT_GE(longer, 30u * SAMPLES_PER_MS);
    EXPECT_LE(longer, static_cast<std::size_t>(2 * LEAD_MS + 30) * SAMPLES_PER_MS);
}

TEST(SpeakerStream, AChangeAfterASilencePlaysTheLeadAfterItWasMade)
{
    SpeakerStream stream(RATE_HZ, LEAD_MS);
    std::vector<std::int16_t> buffer(BUFFER_SAMPLES);  // 10 ms a callback, on time
    stream.render(buffer.data(), BUFFER_SAMPLES, 1000);  // plays 982..992
    stream.change(440, 1001);
    stream.render(buffer.data(), BUFFER_SAMPLES, 1010);  // 992..1002: the tone from its tenth millisecond
    const auto first = std::find(buffer.begin(), buffer.end(), HIGH);
    ASSERT_NE(first, buffer.end());
    EXPECT_EQ(first - buffer.begin(), 9 * SAMPLES_PER_MS);
}

TEST(SpeakerStream, SilenceEndsTheSoundAtOnceAndDropsWhatWasToCome)
{
    SpeakerStream stream(RATE_HZ, LEAD_MS);
    std::vector<std::int16_t> buffer(BUFFER_SAMPLES);
    for (int i = 0; i < 20; ++i) {
        stream.change(600 + i, 2000 + 12u * static_cast<unsigned>(i));
    }
    std::vector<std::int16_t> first(30 * SAMPLES_PER_MS);
    stream.render(first.data(), static_cast<int>(first.size()), 2010);  // plays 1992..2022
    ASSERT_TRUE(std::any_of(first.begin(), first.end(), [](std::int16_t s) { return s != 0; }));
    stream.silence();
    for (std::uint64_t nowMs = 2020; nowMs < 2400; nowMs += 10) {
        stream.render(buffer.data(), BUFFER_SAMPLES, nowMs);
        ASSERT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::int16_t s) { return s == 0; }))
            << "at " << nowMs << " ms";
    }
}

TEST(SpeakerStream, TheBellRingsAtOnceOverTheSpeakerForItsLength)
{
    SpeakerStream stream(RATE_HZ, LEAD_MS);
    std::vector<std::int16_t> played(200 * SAMPLES_PER_MS);
    stream.bell(800, 150);
    stream.render(played.data(), static_cast<int>(played.size()), 1000);
    std::vector<std::int16_t> expected;
    appendTone(expected, 800, 150 * SAMPLES_PER_MS);
    appendTone(expected, 0, 50 * SAMPLES_PER_MS);
    EXPECT_EQ(played, expected);
}

}  // namespace
