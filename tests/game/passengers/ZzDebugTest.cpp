/*
 * Throws seven passengers one after another and prints for each the flight time, the greatest
 * height and depth, the end position and the widest joint gap. Before a throw, Fly notes where
 * every joint's anchor lies on the connected body; after each frame Gap measures how far the two
 * points have drifted apart. Nothing is asserted, so the result is the printed lines.
 */
#include <cstdio>
#include <algorithm>
#include "PassengerFixture.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "game/passengers/AiPhysicController.h"
namespace passengers_test {
static float Gap(CharacterStateMachine& people, std::vector<std::pair<engine::Joint*, Vector3>>& links)
{
    float w = 0;
    for (auto& [j, local] : links)
        w = std::max(w, Vector3::Distance(j->GetTransform().TransformPoint(j->anchor), j->connectedBody->GetTransform().TransformPoint(local)));
    return w;
}
struct Dbg : PassengerFixture {
void Fly(CharacterStateMachine& people, Vector3 dir, float amount, const char* name)
{
    auto& body = *people.physicController->forceTargetRigidBody;
    std::vector<engine::Joint*> joints; people.GetObject().GetComponentsInChildren(joints);
    std::vector<std::pair<engine::Joint*, Vector3>> links;
    // The anchor is stored in the connected body's own space, so the gap starts at zero and grows
    // only if the joint gives way.
    for (auto* j : joints) links.push_back({j, j->connectedBody->GetTransform().InverseTransformPoint(j->GetTransform().TransformPoint(j->anchor))});
    people.Thrown(dir, amount, true);
    float maxY = 0, gap = 0, maxZ = 0; int i = 0;
    for (; i < 900; ++i) {
        rt.Step(k_Frame);
        Vector3 p = body.GetTransform().Position();
        maxY = std::max(maxY, p.y); maxZ = std::max(maxZ, p.z);
        if (people.GetObject().ActiveSelf() && StateKey(people) == "Throw") gap = std::max(gap, Gap(people, links));
        // Ends at the first frame outside Throw; 900 frames is the limit for a body that does not
        // settle.
        if (!people.GetObject().ActiveSelf() || StateKey(people) != "Throw") break;
    }
    Vector3 p = body.GetTransform().Position();
    printf("%-6s t=%.2f end=%s active=%d maxY=%.2f maxZ=%.2f endpos=(%.1f %.1f %.1f) gap=%.3f\n", name, i*k_Frame,
           std::string(StateKey(people)).c_str(), people.GetObject().ActiveSelf(), maxY, maxZ, p.x,p.y,p.z, gap);
}
};
TEST_F(Dbg, ZzTrace)
{
    SceneObject* wall = Scene().CreateObject("Wall"); wall->GetTransform().SetPosition({0,4,58}); wall->AddComponent<engine::BoxCollider>().size = {240,10,1};
    std::vector<CharacterStateMachine*> ps;
    for (int k = 0; k < 4; ++k) ps.push_back(&Passenger({-12.0f + 8*k, 0, 30}));
    ps.push_back(&Passenger({0, 0, 36})); ps.push_back(&Passenger({4, 0, 36})); ps.push_back(&Passenger({8, 0, 48}));
    Frames(1);
    // Sideways parts run evenly from -0.1 over -0.033 and 0.033 to 0.1.
    for (int k = 0; k < 4; ++k) Fly(*ps[k], {0.1f*(k-1.5f)/1.5f, 0.7f, 0.05f}, 200, "knock");
    Fly(*ps[4], {0, 0.05f, 1}, 1000, "fling");
    Fly(*ps[5], {0.7071f, 0.05f, 0.7071f}, 1000, "fling45");
    Fly(*ps[6], {-1, 1, 0}, 400, "nose");

}
}
