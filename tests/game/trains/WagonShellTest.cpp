// The train and passenger content fit together: a boarded passenger stands on its wagon's floor
// under the roof, and wherever its sensor can first touch the boarding trigger its body is inside
// the walls, so it never shows through a roof or a wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/passengers/CollisionChecker.h"
#include "game/trains/WagonCollider.h"

namespace
{

using engine::Bounds;
using engine::SceneObject;

engine::ObjectTemplate& Template(const char* path)
{
    std::vector<std::string> errors;
    engine::ObjectTemplate* t = engine::AssetDatabase::Global().LoadTemplate(path, errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e;
    return *t;
}

// The world box of the renderer on the child of `parent` called `name`.
Bounds PartBounds(const SceneObject& parent, const std::string& name)
{
    Bounds b;
    for (int i = 0; i < parent.GetTransform().ChildCount(); ++i)
    {
        const SceneObject& child = parent.GetTransform().GetChild(i)->GetObject();
        if (child.Name() == name && child.GetComponent<engine::MeshRenderer>())
        {
            EXPECT_TRUE(child.GetComponent<engine::MeshRenderer>()->GetWorldBounds(b));
        }
    }
    return b;
}

TEST(WagonShellTest, BoardedPassengersStandInsideTheirWagon)
{
    gametest::InstallTypes();
    engine::Runtime rt;
    SceneObject* passenger = SceneObject::Instantiate(Template("templates/passenger.json"));
    float top = 0;
    std::vector<engine::MeshRenderer*> parts;
    passenger->GetComponentsInChildren(parts);
    for (engine::MeshRenderer* r : parts)
        if (Bounds b; r->GetWorldBounds(b)) top = std::max(top, b.Max().y);
    const float body = passenger->GetComponent<engine::CapsuleCollider>()->radius;
    const float sensor = passenger->GetComponentInChildren<game::CollisionChecker>()
                             ->GetObject()
                             .GetComponent<engine::SphereCollider>()
                             ->radius;
    ASSERT_GT(top, 1.5f);

    SceneObject* train = SceneObject::Instantiate(Template("templates/train.json"));
    std::vector<game::WagonCollider*> wagons;
    train->GetComponentsInChildren(wagons);
    ASSERT_FALSE(wagons.empty());
    for (game::WagonCollider* w : wagons)
    {
        const SceneObject& wagon = w->GetObject();
        const float stand = w->wagonpos->Position().y + 1; // where boarding puts the feet
        const Bounds floor = PartBounds(wagon, "Floor"), roof = PartBounds(wagon, "Roof");
        EXPECT_NEAR(stand, floor.Max().y, 0.05f) << wagon.Name() << ": feet on the floor";
        EXPECT_LE(stand + top, roof.Min().y) << wagon.Name() << ": head under the roof";

        // The body is wherever the sensor first touches the trigger: at most the sensor's reach
        // beyond the trigger's sides, and the body's own radius further still.
        const auto& trigger = *wagon.GetComponent<engine::BoxCollider>();
        ASSERT_TRUE(trigger.isTrigger);
        const float inFront = PartBounds(wagon, "Front Wall L").Max().z,
                    behind = PartBounds(wagon, "Back Wall").Min().z;
        const float leftEnd = PartBounds(wagon, "End Wall A").Max().x,
                    rightEnd = PartBounds(wagon, "End Wall B").Min().x;
        const engine::Vector3 c = wagon.GetTransform().TransformPoint(trigger.center);
        const float reach = sensor + body;
        EXPECT_GE(c.z - trigger.size.z / 2 - reach, inFront - 1e-3f)
            << wagon.Name() << ": not through the front";
        EXPECT_LE(c.z + trigger.size.z / 2 + reach, behind + 1e-3f)
            << wagon.Name() << ": not through the back";
        EXPECT_GE(c.x - trigger.size.x / 2 - reach, leftEnd - 1e-3f) << wagon.Name();
        EXPECT_LE(c.x + trigger.size.x / 2 + reach, rightEnd + 1e-3f) << wagon.Name();
    }
}

} // namespace
