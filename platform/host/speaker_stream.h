// The PC speaker as an audio stream plays it. Each change of the speaker (a
// tone started, the speaker silenced) comes stamped with the program's clock,
// which a delay moves on by exactly its length; the stream plays every change
// at its stamp, to the sample, a little behind real time. So a 12 ms tone is
// 12 ms of sound however late the audio callback or the program runs, and the
// gaps the program's waits have in real time never reach the sound.
//
// The stream keeps its own place on the program's clock while the speaker
// sounds; whenever it is silent with nothing to play it lines up again with
// real time, lead behind it, so that the first change after a silence plays
// `lead` after it was made. lead must cover one audio buffer and the lateness
// of the program, or a change could arrive after its place was played; then
// the rest of the sound moves back until that change is `lead` behind real
// time again, so that the tone before it comes out longer and none after it
// shorter.
//
// Not thread-safe: the SDL host calls change, bell and silence with the audio
// device locked, and render is its audio callback.
#pragma once

#include <cstdint>
#include <deque>

namespace host {

class SpeakerStream {
public:
    static constexpr std::int16_t AMPLITUDE = 8000;  // a quarter of full scale: a square wave is loud

    SpeakerStream(int sampleRateHz, int leadMs);

    // From atMs on the program's clock, a square wave of frequencyHz; 0 or
    // less silences the speaker. Changes come in the order they were made.
    void change(int frequencyHz, std::uint64_t atMs);
    // A beep of its own over the speaker, from the next sample rendered.
    void bell(int frequencyHz, int durationMs);
    // Silence from the next sample on, and whatever was still to play is
    // dropped: the program is ending.
    void silence();

    // Fills count samples; nowMs is the real time of the call, on the clock
    // the stamps come from.
    void render(std::int16_t* samples, int count, std::uint64_t nowMs);

    int sampleRateHz() const { return sampleRateHz_; }

private:
    struct Change {
        int frequencyHz;
        std::int64_t sample;  // on the program's clock, in samples
    };

    std::int64_t samplesAt(std::uint64_t ms) const;
    void apply(int frequencyHz);
    std::int16_t squareWave(std::int64_t& phase, int frequencyHz) const;

    int sampleRateHz_;
    int leadMs_;
    std::deque<Change> changes_;
    int frequencyHz_ = 0;
    std::int64_t phase_ = 0;  // in 1/rate of a period, 0 at the start of a tone
    int bellHz_ = 0;
    int bellSamplesLeft_ = 0;
    std::int64_t bellPhase_ = 0;
    // The program's clock, in samples, of the next sample rendered; set
    // whenever the stream is idle.
    std::int64_t position_ = 0;
    // How far the sound has moved back behind the stamps, in samples, for
    // changes that came late; none again once the stream is idle.
    std::int64_t delay_ = 0;
    bool aligned_ = false;
};

}  // namespace host
