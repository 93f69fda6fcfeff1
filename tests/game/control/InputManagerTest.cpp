// Press, drag and release callbacks from the primary pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputModule.h"
#include "game/control/InputManager.h"

namespace
{

using engine::Vector3;
using game::InputManager;

// One frame of pointer input and the callbacks expected in it ("down", "drag", "up" in that order).
struct Frame
{
    // True only in the frame where the pointer goes down. A frame in which it is merely held has
    // both flags false.
    bool pressed;
    bool released;
    Vector3 position;
    // Names are separated by one space with none at the end, as Run returns them. Empty means that
    // no callback may run.
    std::string fired;
};

// Frames are fed in order and build on each other, since the input manager remembers the held
// state and the last position.
struct Sequence
{
    const char* name;
    std::vector<Frame> frames;
    bool heldAtEnd;
};

// Each callback adds its name to one string, so a comparison checks which callbacks ran, how often
// and in what order.
class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest()
    {
        input = &engine::SceneObject::Create("Input")->AddComponent<InputManager>();
        input->OnMouseDown.Add(nullptr, [this] { fired += "down "; });
        input->OnDrag.Add(nullptr, [this] { fired += "drag "; });
        input->OnMouseUp.Add(nullptr, [this] { fired += "up "; });
    }
    // What ran in one frame, trimmed.
    std::string Run(const Frame& f)
    {
        fired.clear();
        // Called directly, so a frame's input comes from the table alone and no engine frame has
        // to run.
        input->ReadPointer(f.pressed, f.released, f.position);
        // Each name is added with a space after it, so the last character goes. The check is
        // needed because an empty string has nothing to remove.
        if (!fired.empty()) fired.pop_back();
        return fired;
    }

    engine::Runtime rt;
    InputManager* input = nullptr;
    std::string fired;
};

TEST_F(InputManagerTest, FramesOfPointerInputRunTheirCallbacks)
{
    // Movement is compared with the frame before, not with the press. The small moves add up to
    // 0.15 pixel in X, yet each step is too short to drag, while one step of 0.2 is enough. When
    // press and release share a frame the press wins, and the pointer counts as held until a later
    // release.
    const std::vector<Sequence> sequences = {
        {"press, hold still, release",
         {{true, false, {10, 10, 0}, "down"},
          {false, false, {10, 10, 0}, ""},
          {false, false, {10, 10, 0}, ""},
          {false, true, {10, 10, 0}, "up"}},
         false},
        {"moves of 0.05 pixel never drag",
         {{true, false, {10, 10, 0}, "down"},
          {false, false, {10.05f, 10, 0}, ""},
          {false, false, {10.1f, 10.05f, 0}, ""},
          {false, false, {10.15f, 10.1f, 0}, ""},
          {false, true, {10.2f, 10.15f, 0}, "up"}},
         false},
        {"a press that moved in its frame drags only in the next one",
         {{true, false, {50, 50, 0}, "down"}, {false, false, {50, 50.2f, 0}, "drag"}},
         true},
        {"press and release in one frame count as a press",
         {{true, true, {10, 10, 0}, "down"},
          {false, false, {10, 10, 0}, ""},
          {false, true, {10, 10, 0}, "up"}},
         false},
        {"steady movement drags once a frame, still frames do not",
         {{true, false, {0, 0, 0}, "down"},
          {false, false, {1, 0, 0}, "drag"},
          {false, false, {2, 0, 0}, "drag"},
          {false, false, {2, 0, 0}, ""},
          {false, false, {2, 0.5f, 0}, "drag"},
          {false, true, {2, 0.5f, 0}, "up"}},
         false},
        {"the release frame does not drag even after a move",
         {{true, false, {0, 0, 0}, "down"}, {false, true, {5, 5, 0}, "up"}},
         false},
        {"a free pointer moving runs nothing",
         {{false, false, {5, 5, 0}, ""}, {false, false, {9, 9, 0}, ""}},
         false},
    };
    for (const Sequence& s : sequences)
    {
        SCOPED_TRACE(s.name);
        // Each sequence must start with the pointer up. The last position needs no reset, because
        // a press takes its own position as the new start.
        input->isMouseDown = false;
        for (std::size_t i = 0; i < s.frames.size(); ++i)
            EXPECT_EQ(Run(s.frames[i]), s.frames[i].fired) << "frame " << i;
        EXPECT_EQ(input->isMouseDown, s.heldAtEnd);
    }
}

TEST_F(InputManagerTest, MovementCountsFromTheLastRecordedPosition)
{
    // Run does not look at the expected text, so it is left empty in these frames.
    Run({true, false, {50, 50, 0}, ""});
    EXPECT_EQ(input->deltaPos, Vector3::Zero()); // the press frame compares with itself
    EXPECT_EQ(input->lastMousePos, Vector3(50, 50, 0));
    Run({false, false, {50.2f, 51, 0}, ""});
    EXPECT_EQ(input->deltaPos, Vector3(0.2f, 1, 0));
    EXPECT_EQ(input->lastMousePos, Vector3(50.2f, 51, 0));
    Run({false, true, {53.2f, 55, 0}, ""});
    // The differences are 53.2 - 50.2 = 3 and 55 - 51 = 4. The release leaves the recorded
    // position at the last held frame, as the next check shows.
    EXPECT_EQ(input->deltaPos, Vector3(3, 4, 0)); // release: movement since the last held frame
    EXPECT_EQ(input->lastMousePos, Vector3(50.2f, 51, 0));
}

TEST_F(InputManagerTest, ReadsThePrimaryPointerEveryFrame)
{
    // Goes through the runtime's pointer module, so this also covers the manager's own frame
    // update, which the table tests bypass.
    engine::InputModule& pointer = rt.Module<engine::InputModule>();
    std::vector<std::string> frames;
    auto step = [&]
    {
        fired.clear();
        // One step is one frame, and what ran in it becomes one entry in the list.
        rt.Step(1.0f / 60);
        if (!fired.empty()) fired.pop_back();
        frames.push_back(fired);
    };
    pointer.Inject(engine::PointerEvent::Down, {100, 100});
    step();
    pointer.Inject(engine::PointerEvent::Move, {100, 130});
    step();
    // Queued in one frame: the runtime takes the release a frame after the press.
    pointer.Inject(engine::PointerEvent::Up, {100, 130});
    pointer.Inject(engine::PointerEvent::Down, {200, 200});
    pointer.Inject(engine::PointerEvent::Up, {200, 200});
    // The three waiting events take three steps: the first release, the second press and its
    // release. Read together in one frame, the second press would swallow its own release and the
    // pointer would stay held.
    step();
    step();
    step();
    EXPECT_EQ(frames, (std::vector<std::string>{"down", "drag", "up", "down", "up"}));
}

} // namespace
