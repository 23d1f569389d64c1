#include "platform/host/speaker_stream.h"

#include <algorithm>

namespace host {

SpeakerStream::SpeakerStream(int sampleRateHz, int leadMs) : sampleRateHz_(sampleRateHz), leadMs_(leadMs) {}

std::int64_t SpeakerStream::samplesAt(std::uint64_t ms) const
{
    return static_cast<std::int64_t>(ms) * sampleRateHz_ / 1000;
}

void SpeakerStream::change(int frequencyHz, std::uint64_t atMs)
{
    changes_.push_back({std::max(frequencyHz, 0), samplesAt(atMs)});
}

void SpeakerStream::bell(int frequencyHz, int durationMs)
{
    bellHz_ = frequencyHz;
    bellSamplesLeft_ = static_cast<int>(samplesAt(static_cast<std::uint64_t>(std::max(durationMs, 0))));
    bellPhase_ = 0;
}

void SpeakerStream::silence()
{
    changes_.clear();
    frequencyHz_ = 0;
    bellSamplesLeft_ = 0;
}

// The wave's next sample: high for the first half of each period, low for the
// second. The phase counts in 1/rate of a period, so periods that are not a
// whole number of samples still come out exactly on average, with no drift.
std::int16_t SpeakerStream::squareWave(std::int64_t& phase, int frequencyHz) const
{
    const std::int16_t value = 2 * phase < sampleRateHz_ ? AMPLITUDE : static_cast<std::int16_t>(-AMPLITUDE);
    phase = (phase + frequencyHz) % sampleRateHz_;
    return value;
}

// A tone starts at the beginning of its wave; the same frequency set again
// goes on as it was.
void SpeakerStream::apply(int frequencyHz)
{
    if (frequencyHz != frequencyHz_) {
        phase_ = 0;
    }
    frequencyHz_ = frequencyHz;
}

void SpeakerStream::render(std::int16_t* samples, int count, std::uint64_t nowMs)
{
    // While silent with nothing to play, the stream follows real time, lead
    // behind it: at once when it is far off, otherwise a quarter of the way
    // each time, so that it keeps to the callbacks' average pace rather than
    // to one late callback.
    const bool idle = changes_.empty() && frequencyHz_ == 0 && bellSamplesLeft_ == 0;
    if (idle || !aligned_) {
        const std::int64_t target = samplesAt(nowMs) - samplesAt(static_cast<std::uint64_t>(leadMs_));
        const std::int64_t off = target - position_;
        position_ = !aligned_ || off > count || off < -count ? target : position_ + off / 4;
        delay_ = 0;
        aligned_ = true;
    }
    // A change whose place has passed came later than the lead allows (the
    // program was held up): the rest of the sound moves back, so that it
    // plays the lead after now as a change after a silence would, and only
    // the tone before it comes out longer.
    if (!changes_.empty() && changes_.front().sample + delay_ < position_) {
        const std::int64_t leadSamples = samplesAt(static_cast<std::uint64_t>(leadMs_));
        delay_ = position_ + std::max<std::int64_t>(leadSamples - count, 0) - changes_.front().sample;
    }
    for (int i = 0; i < count; ++i) {
        while (!changes_.empty() && changes_.front().sample + delay_ <= position_) {
            apply(changes_.front().frequencyHz);
            changes_.pop_front();
        }
        std::int16_t value = 0;
        if (frequencyHz_ > 0) {
            value = squareWave(phase_, frequencyHz_);
        }
        // The bell drowns the speaker while it rings.
        if (bellSamplesLeft_ > 0) {
            value = squareWave(bellPhase_, bellHz_);
            --bellSamplesLeft_;
        }
        samples[i] = value;
        ++position_;
    }
}

}  // namespace host
