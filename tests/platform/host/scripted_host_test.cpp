// The scripted host on its own: its virtual clock, the order and timing of
// scripted input, what it presents and records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/pc/pc.h"
#include "tests/support/scripted_pc.h"
#include "platform/base/video.h"

namespace {

using namespace std::literals;
using host::Key;
using host::ScriptedHost;

// Writes down what the host hands over, one line an event.
class RecordingSink final : public host::InputSink {
public:
    std::vector<std::string> events;

    void keyPressed(Key key, host::Modifiers modifiers) override
    {
        events.push_back("key " + std::to_string(static_cast<int>(key)) + (modifiers.shift ? " shift" : "") +
                         (modifiers.ctrl ? " ctrl" : "") + (modifiers.alt ? " alt" : ""));
    }
    void textTyped(char32_t character) override { events.push_back("text " + std::to_string(character)); }
    void pointerMoved(int x, int y) override
    {
        events.push_back("pointer " + std::to_string(x) + "," + std::to_string(y));
    }
    void buttonsChanged(unsigned buttons) override { events.push_back("buttons " + std::to_string(buttons)); }
    void quitRequested() override { events.push_back("quit"); }
};

class ScriptedHostTest : public ::testing::Test {
protected:
    // Polls until the clock reaches timeMs.
    void pollUntil(std::uint64_t timeMs)
    {
        // Every poll moves the clock on by ScriptedHost::POLL_STEP_MS, so this loop ends; the
        // clock can pass timeMs by less than one step.
        while (host.nowMs() < timeMs) {
            host.poll(sink, video, cursor, 0);
        }
    }

    // The fixture's sink, video adapter and cursor are handed to every poll, so each test reads
    // back what those polls delivered or presented.
    ScriptedHost host;
    RecordingSink sink;
    VideoAdapter video;
    host::CursorOverlay cursor;
};

TEST_F(ScriptedHostTest, ClockMovesOneStepAPollAndTheWholeSleep)
{
    EXPECT_EQ(host.nowMs(), 0u);
    host.poll(sink, video, cursor, 0);
    host.poll(sink, video, cursor, 0);
    EXPECT_EQ(host.nowMs(), 2 * ScriptedHost::POLL_STEP_MS);
    host.sleepMs(1500);
    // A negative sleep leaves the clock where it was, as the next check shows.
    host.sleepMs(-7);
    EXPECT_EQ(host.nowMs(), 2 * ScriptedHost::POLL_STEP_MS + 1500);
}

TEST_F(ScriptedHostTest, EventsArriveAtTheirTimeInTheOrderWritten)
{
    // Events given one at() keep the order they were written in and all fall due at 50.
    host.at(50).movePointerTo(7, 8).holdButtons(1).closeWindow();
    host.at(10).key(Key::F3, {.ctrl = true});  // written later, due earlier
    host.text(U"é");           // 20 ms after the key
    // A second at(50) adds after the first batch, so "buttons 0" comes after "quit".
    host.at(50).holdButtons(0);

    pollUntil(9);
    EXPECT_TRUE(sink.events.empty());
    pollUntil(10);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"key 16 ctrl"}));
    pollUntil(49);
    EXPECT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events.back(), "text 233");
    // The script is not done while events due at 50 still wait.
    EXPECT_FALSE(host.scriptDone());
    pollUntil(50);
    EXPECT_EQ(sink.events,
              (std::vector<std::string>{"key 16 ctrl", "text 233", "pointer 7,8", "buttons 1", "quit", "buttons 0"}));
    EXPECT_TRUE(host.scriptDone());
    // The host keeps the last scripted pointer position as well as passing it on.
    EXPECT_EQ(host.pointerX(), 7);
    EXPECT_EQ(host.pointerY(), 8);
}

TEST_F(ScriptedHostTest, ClickHoldsTheButtonLongEnoughToBeSeen)
{
    host.click(30, 40, 2);
    // A single poll delivers both the move and the press, which are due at time 0.
    pollUntil(1);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"pointer 30,40", "buttons 2"}));
    // The release only arrives once the clock reaches CLICK_HOLD_MS.
    pollUntil(ScriptedHost::CLICK_HOLD_MS - 1);
    EXPECT_EQ(sink.events.size(), 2u);
    pollUntil(ScriptedHost::CLICK_HOLD_MS);
    EXPECT_EQ(sink.events.back(), "buttons 0");
}

TEST_F(ScriptedHostTest, AScriptSourceWritesOnlyWhenTheScriptHasRunOut)
{
    // Each call writes one key 10 ms on, three in all.
    int calls = 0;
    host.setScriptSource([&] {
        ++calls;
        if (calls <= 3) {
            // Scheduling from nowMs() puts each key 10 ms after the poll that asked for it.
            host.at(host.nowMs() + 10).key(Key::Enter);
        }
    });
    pollUntil(35);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"key 0", "key 0", "key 0"}));
    // Called at 1, 12 and 23, each time the key before was out, then on each
    // poll after the last (34, 35): never while a key it wrote still waited.
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(host.scriptDone());
}

TEST(ScriptedHostKeys, TypedPcKeysReadBackAsTheSameCodes)
{
    // The s suffix makes a std::string that keeps the embedded NUL bytes; a plain literal would
    // stop at the first one.
    const std::string codes = "Ab 9\r\x1B\b\t\x82\xE1\xB3\0H\0\x44\0\x53\0\x47"s;
    ScriptedPc pc;
    pc.host.typePcKeys(codes);
    std::string read;
    while (read.size() < codes.size()) {
        read.push_back(static_cast<char>(pc::readKey()));
    }
    EXPECT_EQ(read, codes);
    // Every typed byte was read and none is left over.
    EXPECT_FALSE(pc::keyWaiting());
}

TEST_F(ScriptedHostTest, PresentsOnlyChangesAndOnlyInGraphicsMode)
{
    // In text mode a changed frame opens no window and presents nothing.
    video.frame()[0] = 4;
    host.poll(sink, video, cursor, 0);
    EXPECT_FALSE(host.windowShown());
    EXPECT_EQ(host.framesPresented(), 0u) << "text mode shows no picture";

    // With this set, allFrames() keeps each presented picture for the checks at the end.
    host.setKeepAllFrames(true);
    video.setMode(VIDEO_MODE_VGA_HIGH);
    video.frame()[5] = 12;
    host.poll(sink, video, cursor, 0);
    EXPECT_TRUE(host.windowShown());
    EXPECT_EQ(host.framesPresented(), 1u);
    // Presenting clears the adapter's dirty flag, so the next poll sees no change.
    EXPECT_FALSE(video.dirty);
    EXPECT_EQ(host.presentedFrame()[5], 12);

    host.poll(sink, video, cursor, 0);
    EXPECT_EQ(host.framesPresented(), 1u) << "nothing changed";

    video.frame()[5] = 13;  // written without marking the picture changed
    host.poll(sink, video, cursor, 0);
    EXPECT_EQ(host.framesPresented(), 1u);

    // Only the cursor changed, yet the picture is presented again.
    cursor.visible = true;
    host.poll(sink, video, cursor, 0);
    EXPECT_EQ(host.framesPresented(), 2u) << "a cursor change is presented";

    video.dirty = true;
    host.poll(sink, video, cursor, 0);
    ASSERT_EQ(host.allFrames().size(), 3u);
    // The first kept frame still holds 12 after the pixel became 13, so kept frames do not follow
    // later writes.
    EXPECT_EQ(host.allFrames()[0][5], 12);
    EXPECT_EQ(host.allFrames()[2][5], 13);
}

TEST_F(ScriptedHostTest, TonesRecordTheirStartAndEnd)
{
    using Tone = ScriptedHost::Tone;
    // Starting a tone ends the one before it at the same time; stopTone ends the current one, and
    // a tone left playing has no end.
    host.startTone(440, host.nowMs());
    host.sleepMs(100);
    host.startTone(880, host.nowMs());
    host.sleepMs(50);
    host.stopTone(host.nowMs());
    host.startTone(220, host.nowMs());
    // The bell is recorded only as a time in bells() and leaves the tone list alone.
    host.bell();
    EXPECT_EQ(host.tones(), (std::vector<Tone>{{440, 0, 100}, {880, 100, 150}, {220, 150, std::nullopt}}));
    EXPECT_EQ(host.bells(), (std::vector<std::uint64_t>{150}));
}

TEST(ScriptedHostDeathTest, ProgramWaitingForInputThatNeverComesStopsTheRun)
{
    // The second readKey finds no key and the script gives none, so after 1000 idle polls the run
    // stops with this message.
    EXPECT_DEATH(
        {
            ScriptedPc pc;
            pc.host.setIdlePollLimit(1000);
            pc.host.typePcKeys("a");
            pc::readKey();
            pc::readKey();
        },
        "waiting for input the script does not give");
}

}  // namespace
