/*
 * Records injected pointer events together with the starting key-value store, writes them to a
 * text file and reads them back. A replay has to give the same pointer readings frame by frame, so
 * the reader is attached before the first step and both runs take the same number of steps. Stored
 * values must survive the trip through the file with their types and odd characters intact. A
 * malformed file is refused whole, with an error that names the file and the line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/app/InputRecording.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/input/Pointer.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;

namespace
{

// The process id keeps test runs going on at the same time from sharing a file.
std::filesystem::path TempFile(const char* name)
{
    return std::filesystem::temp_directory_path() /
           (std::string("mf-rec-") + std::to_string(::getpid()) + name);
}

struct Press
{
    bool down, held, up;
    float x;
};

// Runs `frames` frames, noting what the pointer read in each.
std::vector<Press> RunFrames(Runtime& rt, int frames)
{
    std::vector<Press> seen;
    for (int i = 0; i < frames; ++i)
    {
        rt.Step(1.0f / 60);
        seen.push_back(
            {Pointer::GetPressDown(), Pointer::GetPress(), Pointer::GetPressUp(), Pointer::Position().x});
    }
    return seen;
}

// Compares x exactly, so 150.3f has to come back from the text file bit for bit. Comparing two
// vectors of Press finds this operator because it sits in the same namespace as Press.
bool operator==(const Press& a, const Press& b)
{
    return a.down == b.down && a.held == b.held && a.up == b.up && a.x == b.x;
}

TEST(InputRecordingTest, AReplayReproducesTheRecordedFrames)
{
    const auto path = TempFile("a.txt");
    std::vector<Press> live;
    {
        // This runtime ends with the block, so the replay below gets its events from the file
        // alone.
        Runtime rt;
        InputModule& input = rt.Module<InputModule>();
        InputRecording rec;
        rec.Attach(input);
        input.Inject(PointerEvent::Down, {100.125f, 200});
        // The press is used up by this step, outside the frames kept in live; the replay takes one
        // matching step before it compares.
        rt.Step(1.0f / 60);
        input.Inject(PointerEvent::Move, {150.3f, 180.7f});
        input.Inject(PointerEvent::Up, {150.3f, 180.7f}); // same frame: applied a frame later
        live = RunFrames(rt, 4);
        std::string error;
        ASSERT_TRUE(rec.Write(path.string(), error)) << error;
        EXPECT_EQ(rec.Events().size(), 3u);
    }
    Runtime rt;
    InputRecording replay;
    std::string error;
    ASSERT_TRUE(replay.Read(path.string(), error)) << error;
    // Fed before any step, because the press was injected ahead of the first one.
    replay.Feed(rt.Module<InputModule>());
    rt.Step(1.0f / 60);
    EXPECT_TRUE(Pointer::GetPressDown());
    EXPECT_EQ(RunFrames(rt, 4), live);
    std::filesystem::remove(path);
}

TEST(InputRecordingTest, StartingStoreTravelsWithTheRecording)
{
    KeyValueStore start;
    // The trailing space is part of the key and has to survive; the string below also holds quotes
    // and a line break, though each entry sits on one line of the file.
    start.SetInt("PlayingStation ", 2);
    start.SetFloat("Satisfaction", 35.5f);
    start.SetString("AudioSettings", "{\"EnableMusic\":false}\n\"quoted\"");
    InputRecording rec;
    rec.CaptureStore(start);
    const auto path = TempFile("store.txt");
    std::string error;
    ASSERT_TRUE(rec.Write(path.string(), error)) << error;
    InputRecording back;
    ASSERT_TRUE(back.Read(path.string(), error)) << error;
    KeyValueStore replayed; // in memory, as the application's replays
    back.RestoreStore(replayed);
    EXPECT_EQ(replayed.GetInt("PlayingStation ", 0), 2);
    EXPECT_FLOAT_EQ(replayed.GetFloat("Satisfaction", 0), 35.5f);
    EXPECT_EQ(replayed.GetString("AudioSettings"), "{\"EnableMusic\":false}\n\"quoted\"");
    EXPECT_EQ(replayed.Keys().size(), 3u);
    std::filesystem::remove(path);
}

TEST(InputRecordingTest, BadLinesAreRefusedWithFileAndLine)
{
    // Covers an unknown event, a missing coordinate, frames running backwards (3, then 2), frame 0
    // and trailing text, then store entries with a missing value, an int or float out of range, an
    // unknown type, a key that is no string and broken JSON. Comment lines count towards the line
    // number.
    const struct
    {
        const char* text;
        int badLine;
    } cases[] = {
        {"1 down 1 2\n2 jump 1 2\n", 2},
        {"# comment\n1 down 1\n", 2},
        {"3 down 1 2\n2 up 1 2\n", 2},
        {"0 down 1 2\n", 1},
        {"1 down 1 2 extra\n", 1},
        {"store {\"key\":\"Xp\",\"type\":\"int\"}\n", 1},
        {"store {\"key\":\"Xp\",\"type\":\"int\",\"value\":\"99999999999\"}\n", 1},
        {"store {\"key\":\"Xp\",\"type\":\"float\",\"value\":\"1e400\"}\n", 1},
        {"store {\"key\":\"Xp\",\"type\":\"blob\",\"value\":\"1\"}\n", 1},
        {"store {\"key\":1,\"type\":\"int\",\"value\":\"1\"}\n", 1},
        {"1 down 1 2\nstore [\n", 2},
    };
    const auto path = TempFile("bad.txt");
    for (const auto& c : cases)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Read opens it.
        std::ofstream(path) << c.text;
        InputRecording rec;
        std::string error;
        EXPECT_FALSE(rec.Read(path.string(), error)) << c.text;
        EXPECT_NE(error.find(path.string() + ":" + std::to_string(c.badLine) + ":"), std::string::npos)
            << error;
        EXPECT_TRUE(rec.Events().empty());
    }
    InputRecording missing;
    std::string error;
    EXPECT_FALSE(missing.Read((path.string() + ".none"), error));
    std::filesystem::remove(path);
}

} // namespace
