// What the renderer is asked to draw: material instances, the render queue and static batches.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/StaticBatcher.h"
#include "engine/scene/SceneManager.h"
#include "support/TestRuntime.h"

namespace {

using Engine::GameObject;
using Engine::Material;
using Engine::MeshFactory;
using Engine::MeshRenderer;
using Engine::PrimitiveKind;

// Gives each renderer its own material on the shared mesh, so tests that expect few batches can't
// pass just because materials are shared.
MeshRenderer& AddRenderer(GameObject& o, glm::vec4 color, PrimitiveKind kind = PrimitiveKind::Box) {
    return o.AddComponent<MeshRenderer>(MeshFactory::Shared(kind),
                                        std::make_shared<Material>(color));
}

// Every test gets a new fixture, so changes to the scene or to the view's culling mask don't leak
// into the next test. Members are initialised in the order they are declared: rt must stay above
// scene, which refers into it.
class SceneDrawing : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Engine::Scene& scene = rt.Empty();
    Engine::RenderView view;
};

// GetMaterial gives the renderer an instance of its own the first time it is asked and puts it in
// place of the shared one. That is why SharedMaterial returns the recoloured instance for A
// afterwards, while B and the original stay blue. Code that only wants to read a colour should use
// DrawColor, which creates no instance.
TEST_F(SceneDrawing, OwnMaterialInstancesLeaveSharedMaterialsAlone) {
    auto shared = std::make_shared<Material>(glm::vec4(0, 0, 1, 1));
    auto& a = scene.CreateGameObject("A").AddComponent<MeshRenderer>(
        MeshFactory::Shared(PrimitiveKind::Box), shared);
    auto& b = scene.CreateGameObject("B").AddComponent<MeshRenderer>(
        MeshFactory::Shared(PrimitiveKind::Box), shared);
    a.GetMaterial().SetColor({1, 0, 0, 1});
    EXPECT_EQ(a.DrawColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(b.DrawColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(shared->Color(), glm::vec4(0, 0, 1, 1));
    // The instance is made once: later calls change the same one.
    a.GetMaterial().SetColor({0, 1, 0, 1});
    EXPECT_EQ(a.SharedMaterial()->Color(), glm::vec4(0, 1, 0, 1));
    // Without a material there is nothing to make an instance from, so GetMaterial throws, while
    // DrawColor falls back to white.
    auto& bare = scene.CreateGameObject("Bare").AddComponent<MeshRenderer>();
    EXPECT_THROW(bare.GetMaterial(), Engine::SetupError);
    EXPECT_EQ(bare.DrawColor(), glm::vec4(1));
}

TEST_F(SceneDrawing, FollowersFlashWithTheirSourceAndCopiesFlashAlone) {
    GameObject& unit = scene.CreateTemplate("Unit");
    auto& body = AddRenderer(unit.CreateChild("Body"), {0, 0, 1, 1});
    auto& arm = AddRenderer(unit.CreateChild("Arm"), {0.5f, 0.5f, 0.5f, 1});
    // From here on the arm's own grey is ignored and it draws with the body's colour.
    arm.SetMaterialSource(&body);
    EXPECT_EQ(arm.DrawColor(), glm::vec4(0, 0, 1, 1));
    // The arm already follows the body, so the reverse link would close a circle in which neither
    // has a colour of its own to end on.
    EXPECT_THROW(body.SetMaterialSource(&arm), Engine::ArgumentError);

    GameObject& first = Engine::Instantiate(unit);
    GameObject& second = Engine::Instantiate(unit);
    auto* firstBody = first.FindChild("Body")->GetComponent<MeshRenderer>();
    auto* firstArm = first.FindChild("Arm")->GetComponent<MeshRenderer>();
    auto* secondArm = second.FindChild("Arm")->GetComponent<MeshRenderer>();
    // Instantiating points the copied arm at the body within the same copy, not at the template's.
    // Otherwise recolouring one unit would miss its own arm or reach other units.
    EXPECT_EQ(firstArm->MaterialSource(), firstBody);
    firstBody->GetMaterial().SetColor({1, 0, 0, 1});
    EXPECT_EQ(firstArm->DrawColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(secondArm->DrawColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(body.DrawColor(), glm::vec4(0, 0, 1, 1));
    // Asking the follower for its material hands out the source's instance.
    EXPECT_EQ(&firstArm->GetMaterial(), &firstBody->GetMaterial());
}

TEST_F(SceneDrawing, QueueGroupsByMeshWhateverTheColourAndHonoursTheMask) {
    // Adds to the same scene on every call, so the second call's 490 units join the first 10. The
    // totals are 500 units: 1000 instances, as each has a capsule and a sphere, and 500 shadows.
    auto build = [&](int units) {
        for (int i = 0; i < units; ++i) {
            GameObject& u = scene.CreateGameObject("Unit");
            u.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
            AddRenderer(u, {static_cast<float>(i % 7) / 7.0f, 0, 1, 1}, PrimitiveKind::Capsule);
            AddRenderer(u.CreateChild("Head"), {1, 1, 1, 1}, PrimitiveKind::Sphere);
            u.AddComponent<Engine::BlobShadow>();
        }
        Engine::RenderQueue queue;
        queue.Collect(scene, view);
        return queue;
    };
    Engine::RenderQueue ten = build(10);
    EXPECT_EQ(ten.Batches().size(), 2u);
    Engine::RenderQueue many = build(490);
    EXPECT_EQ(many.Batches().size(), 2u);
    EXPECT_EQ(many.InstanceCount(), 1000u);
    EXPECT_EQ(many.Shadows().size(), 500u);

    // Three renderers that must stay out for different reasons: a masked layer, an inactive object
    // and a template. Each uses a primitive not drawn so far, so letting one through would add a
    // batch of its own.
    GameObject& hidden = scene.CreateGameObject("Hidden");
    hidden.SetLayer(5);
    AddRenderer(hidden, {1, 0, 1, 1}, PrimitiveKind::Cone);
    GameObject& off = scene.CreateGameObject("Off");
    AddRenderer(off, {1, 0, 1, 1}, PrimitiveKind::Cylinder);
    off.SetActive(false);
    AddRenderer(scene.CreateTemplate("Template"), {1, 0, 1, 1}, PrimitiveKind::Plane);
    Engine::RenderQueue queue;
    view.cullingMask = ~(1u << 5);
    queue.Collect(scene, view);
    EXPECT_EQ(queue.Batches().size(), 2u);
    // With every layer visible again only the cone joins, giving three batches; the inactive
    // cylinder and the template's plane still stay out. The same queue is collected twice, so
    // Collect has to replace the earlier result rather than add to it.
    view.cullingMask = ~0u;
    queue.Collect(scene, view);
    EXPECT_EQ(queue.Batches().size(), 3u);
}

TEST_F(SceneDrawing, InstancesCarryWorldMatricesAndSeeThroughOnesComeLast) {
    // Combines a move, a turn and a scale on the parent with a turned child, so a matrix that
    // ignored the parent or multiplied in the wrong order would differ.
    GameObject& parent = scene.CreateGameObject("Parent");
    parent.GetTransform().SetPosition({1, 2, 3});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({0, 0, 1});
    child.GetTransform().SetLocalEulerAngles({30, 0, 10});
    // The alpha of 0.5 makes this one see-through. Its renderer is added before the solid one, yet
    // its batch must come last, so that it is blended over what is already drawn.
    AddRenderer(child, {1, 1, 1, 0.5f}, PrimitiveKind::Sphere);
    AddRenderer(parent, {1, 1, 1, 1});
    auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::DirectionalLight>();
    // A pitch of 90 degrees points the light straight down, hence the direction of -1 in y. The
    // queue hands on the colour already multiplied by the intensity.
    sun.transform().SetEulerAngles({90, 0, 0});
    sun.SetIntensity(0.5f);
    Engine::RenderQueue queue;
    queue.Collect(scene, view);
    auto batches = queue.Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_FALSE(batches[0]->transparent);
    EXPECT_TRUE(batches[1]->transparent);
    const glm::mat4 expected = child.GetTransform().LocalToWorldMatrix();
    const glm::mat4& got = batches[1]->instances[0].model;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f);
    EXPECT_TRUE(queue.HasSceneLight());
    EXPECT_NEAR(queue.Sun().direction.y, -1.0f, 1e-5f);
    EXPECT_NEAR(queue.Sun().color.x, sun.Color().x * 0.5f, 1e-6f);
}

// Guards against the queue keeping geometry alive. An emptied batch lasts for one more Collect, so
// the mesh is released on the second Collect after its last user is gone.
TEST_F(SceneDrawing, QueueLetsGoOfMeshesNoLongerDrawn) {
    GameObject& o = scene.CreateGameObject("O");
    auto mesh = std::make_shared<const Engine::Mesh>(MeshFactory::Box({1, 1, 1}));
    std::weak_ptr<const Engine::Mesh> watch = mesh;
    // The pointer is moved so that the test keeps just the weak one; a strong copy left here would
    // stop the mesh from ever expiring.
    o.AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>());
    Engine::RenderQueue queue;
    queue.Collect(scene, view);
    Engine::SceneManager::Current().DestroyImmediate(&o);
    queue.Collect(scene, view);  // the batch is empty now
    queue.Collect(scene, view);  // and is dropped
    EXPECT_TRUE(watch.expired());
}

// Combine merges solid renderers on the root's layer and leaves out the see-through glass and the
// box on layer 3, which couldn't be drawn correctly as part of one solid mesh on one layer.
TEST_F(SceneDrawing, StaticBatchBakesTransformsAndColoursIntoOneMesh) {
    GameObject& location = scene.CreateTemplate("Location");
    location.GetTransform().SetPosition({100, 0, 0});  // the batch is in the root's own space
    GameObject& a = location.CreateChild("A");
    a.GetTransform().SetLocalPosition({2, 0, 0});
    a.GetTransform().SetLocalScale({1, 2, 1});
    AddRenderer(a, {1, 0, 0, 1});
    GameObject& mirrored = location.CreateChild("Mirrored");
    // A negative scale on one axis reverses the order of a triangle's corners as seen from
    // outside, so baking it into vertices needs the indices swapped back.
    mirrored.GetTransform().SetLocalScale({-1, 1, 1});
    AddRenderer(mirrored, {0, 1, 0, 1}, PrimitiveKind::Plane);
    auto& glass = AddRenderer(location.CreateChild("Glass"), {1, 1, 1, 0.5f});
    GameObject& other = location.CreateChild("OtherLayer");
    other.SetLayer(3);
    auto& kept = AddRenderer(other, {1, 1, 1, 1});

    Engine::StaticBatchResult result = Engine::StaticBatcher::Combine(location);
    EXPECT_EQ(result.mergedRenderers, 2u);
    ASSERT_NE(result.batchObject, nullptr);
    // The merged sources are switched off, not removed; left on, they would be drawn a second time
    // on top of the batch.
    EXPECT_FALSE(a.GetComponent<MeshRenderer>()->Enabled());
    EXPECT_TRUE(glass.Enabled());
    EXPECT_TRUE(kept.Enabled());
    const auto& mesh = *result.batchObject->GetComponent<MeshRenderer>()->GetMesh();
    EXPECT_EQ(mesh.BoundsMax().y, 1.0f);  // the box of height 2 at y 0
    // The box is one unit wide and centred at x 2, so it ends at 2.5. A result of 102.5 would mean
    // that the root's own position had been baked in, and it would then be applied twice when
    // drawing.
    EXPECT_EQ(mesh.BoundsMax().x, 2.5f);
    // One mesh is drawn with one material, so each source's colour moves into its vertices.
    // Sources are appended in child order: red from A first, green from the mirrored plane last.
    EXPECT_EQ(mesh.Vertices().front().color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(mesh.Vertices().back().color, glm::vec4(0, 1, 0, 1));
    // The mirrored plane still faces up after its winding is turned back.
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    // Start of the last triangle, which belongs to the mirrored plane because that was appended
    // last.
    const std::size_t t = idx.size() - 3;
    glm::vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                v[idx[t + 2]].position - v[idx[t]].position);
    EXPECT_GT(face.y, 0.0f);

    // Copies of the template share the one merged mesh.
    GameObject& copy = Engine::Instantiate(location);
    EXPECT_EQ(copy.FindChild("StaticBatch")->GetComponent<MeshRenderer>()->GetMesh().get(), &mesh);
    Engine::RenderQueue queue;
    // Only the copy is drawn, as the original is a template. The glass and the kept box share a
    // mesh but differ in transparency, so they form two batches. If the copy's merged sources came
    // back enabled, the plane would add a fourth.
    queue.Collect(scene, view);
    // The merged mesh, the box left on its own layer and the see-through glass.
    EXPECT_EQ(queue.Batches().size(), 3u);
}

}  // namespace
