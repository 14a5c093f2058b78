/*
 * Checks when and in what order a scene calls the hooks of its components, and how objects are
 * found, copied, destroyed and reloaded. Recording components append a line to one shared list for
 * each hook call, and a test compares that list with the exact sequence it expects. A test builds
 * objects, advances the runtime by whole frames, and often empties the list in between so that
 * only the calls of the next step are compared. Creation and activation run hooks at once, while
 * Start and Update wait for a frame step, so where a test steps or clears matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "support/TestRuntime.h"

namespace {

// Shared by the recording components in this program, so entries from different objects land in
// one true time order.
std::vector<std::string> g_calls;

// Records each hook as "<tag>:<Hook>".
class Recorder : public Engine::Component {
public:
    explicit Recorder(std::string name = "") : tag(std::move(name)) {}
    std::string tag;
    // Optional actions that let a test change the scene from inside a hook. They run after the
    // hook has been recorded, so whatever they trigger is listed behind it.
    std::function<void()> onAwake;
    std::function<void()> onUpdate;

protected:
    void Awake() override {
        g_calls.push_back(tag + ":Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
    void Start() override { g_calls.push_back(tag + ":Start"); }
    void Update() override {
        g_calls.push_back(tag + ":Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
    void OnApplicationFocus(bool focus) override {
        g_calls.push_back(tag + (focus ? ":Focus" : ":Blur"));
    }
};

class Lifecycle : public ::testing::Test {
protected:
    // The list is global and outlives a test, so leftovers from an earlier one would break the
    // exact comparisons.
    void SetUp() override { g_calls.clear(); }
    Testing::TestRuntime rt;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, SceneLoadRunsAllAwakesThenAllOnEnablesThenStartsBeforeFirstUpdate) {
    rt.Load([](Engine::Scene& scene) {
        scene.CreateGameObject("a").AddComponent<Recorder>("a");
        auto& b = scene.CreateGameObject("b");
        b.AddComponent<Recorder>("b");
        b.CreateChild("c").AddComponent<Recorder>("c");
    });
    // The load goes through the objects phase by phase: no OnEnable comes before the last Awake,
    // even for the nested child "c". Start is still absent, as no frame has run.
    EXPECT_EQ(g_calls,
              (Calls{"a:Awake", "b:Awake", "c:Awake", "a:OnEnable", "b:OnEnable", "c:OnEnable"}));
    g_calls.clear();
    rt.Step();
    EXPECT_EQ(g_calls,
              (Calls{"a:Start", "b:Start", "c:Start", "a:Update", "b:Update", "c:Update"}));
}

TEST_F(Lifecycle, AwakeWaitsForFirstActivationAndDisablingStopsUpdate) {
    Engine::Scene& scene = rt.Empty();
    auto& object = scene.CreateGameObject("x");
    object.SetActive(false);
    auto& recorder = object.AddComponent<Recorder>("x");
    rt.Step();
    // A component added to an inactive object gets no hook at all, not even Awake, and a frame
    // does not change that.
    EXPECT_TRUE(g_calls.empty());

    object.SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"x:Awake", "x:OnEnable"}));
    rt.Step();
    recorder.SetEnabled(false);
    rt.Step();
    recorder.SetEnabled(true);
    // Switching the object off and on gives the same pair of hooks as switching the component.
    // Neither way repeats Awake or Start, and the frame run while disabled adds no Update.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"x:Awake", "x:OnEnable", "x:Start", "x:Update", "x:OnDisable",
                              "x:OnEnable", "x:OnDisable", "x:OnEnable"}));
}

TEST_F(Lifecycle, ActiveInHierarchyFollowsParents) {
    Engine::Scene& scene = rt.Empty();
    auto& parent = scene.CreateGameObject("parent");
    auto& child = parent.CreateChild("child");
    child.AddComponent<Recorder>("child");
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child is already inactive through its parent, so clearing its own flag calls no second
    // OnDisable. That flag then keeps it off when the parent comes back, which is why no further
    // OnEnable is recorded.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(g_calls, (Calls{"child:Awake", "child:OnEnable", "child:OnDisable"}));
}

TEST_F(Lifecycle, DestroyHappensAtEndOfFrameAndRefsReadEmptyAfter) {
    Engine::Scene& scene = rt.Empty();
    auto& object = scene.CreateGameObject("doomed");
    Engine::Ref<Recorder> ref = &object.AddComponent<Recorder>("d");
    Engine::Ref<Engine::GameObject> objectRef = &object;
    rt.Step();
    g_calls.clear();
    Engine::Destroy(&object);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    rt.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    // Destruction was requested before the step, so the component still gets that frame's Update
    // before its closing hooks.
    EXPECT_EQ(g_calls, (Calls{"d:Update", "d:OnDisable", "d:OnDestroy"}));
    EXPECT_EQ(scene.Find("doomed"), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    Engine::Scene& scene = rt.Empty();
    Engine::Ref<Engine::GameObject> ref = &scene.CreateGameObject("later");
    // The delay is 1 s of game time. The steps add 0.5, then 0 while paused, then 0.3, which makes
    // 0.8 and leaves the object alive; the last 0.3 brings it to 1.1 and removes it.
    Engine::Destroy(ref.Get(), 1.0f);
    rt.StepSeconds(0.5f, 0.1f);
    Engine::Time::SetTimeScale(0.0f);  // paused game time does not count
    rt.StepSeconds(5.0f, 0.1f);
    EXPECT_TRUE(ref);
    Engine::Time::SetTimeScale(1.0f);
    rt.StepSeconds(0.3f, 0.1f);
    EXPECT_TRUE(ref);
    rt.StepSeconds(0.3f, 0.1f);
    EXPECT_FALSE(ref);
}

namespace {

// Points at an object elsewhere in its tree; the copy must point into the copy.
class Pointer : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> target;
    Engine::Ref<Engine::GameObject> outside;

protected:
    // A component has to offer its own references for remapping when it is copied. Offering one
    // that points outside the copied tree is harmless: it keeps its target, as the test below
    // checks.
    void RemapReferences(const Engine::ReferenceMap& map) override {
        map.Remap(target);
        map.Remap(outside);
    }
};

}  // namespace

TEST_F(Lifecycle, InstantiateDeepCopiesTemplatesAndRemapsReferences) {
    Engine::GameObject* templ = nullptr;
    Engine::GameObject* outsider = nullptr;
    Engine::Scene& scene = rt.Load([&](Engine::Scene& s) {
        outsider = &s.CreateGameObject("outsider");
        templ = &s.CreateTemplate("Unit");
        templ->AddComponent<Recorder>("unit");
        auto& weapon = templ->CreateChild("Weapon");
        auto& pointer = templ->AddComponent<Pointer>();
        pointer.target = &weapon;
        pointer.outside = outsider;
    });
    EXPECT_FALSE(templ->ActiveInHierarchy());
    EXPECT_TRUE(g_calls.empty());  // templates never run hooks

    auto& parent = scene.CreateGameObject("parent");
    // The quaternion is written w first, so (1, 0, 0, 0) means no rotation.
    auto& copy = Engine::Instantiate(*templ, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(copy.Name(), "Unit(Clone)");
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 3));
    ASSERT_NE(copy.FindChild("Weapon"), nullptr);
    auto* pointer = copy.GetComponent<Pointer>();
    // The first reference now leads to the weapon inside the copy, while the second still leads to
    // the original outsider, which was not part of the template.
    EXPECT_EQ(pointer->target.Get(), copy.FindChild("Weapon"));
    EXPECT_EQ(pointer->outside.Get(), outsider);
    EXPECT_EQ(g_calls, (Calls{"unit:Awake", "unit:OnEnable"}));

    // Copying through a component copies the whole object that owns it and returns the matching
    // component of the new object.
    auto& second = Engine::Instantiate(*templ->GetComponent<Recorder>());
    EXPECT_EQ(second.Owner().Name(), "Unit(Clone)");
    EXPECT_NE(&second.Owner(), &copy);
}

TEST_F(Lifecycle, ComponentLookupsOwnObjectFirstThenDepthFirst) {
    Engine::Scene& scene = rt.Empty();
    auto& root = scene.CreateGameObject("root");
    auto& a = root.CreateChild("a");
    auto& a1 = a.CreateChild("a1");
    auto& b = root.CreateChild("b");
    root.AddComponent<Recorder>("root");
    // The deeper object gets its component before its parent does, so the expected order can only
    // come from the tree and not from the order of creation.
    a1.AddComponent<Recorder>("a1");
    a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    b.SetActive(false);

    auto tags = [](const std::vector<Recorder*>& found) {
        std::vector<std::string> out;
        for (auto* r : found)
            out.push_back(r->tag);
        return out;
    };
    // The flag says whether inactive objects are included, which decides if "b" is listed. Each
    // branch is finished before the next sibling: "a1" comes before "b".
    EXPECT_EQ(tags(root.GetComponentsInChildren<Recorder>(true)), (Calls{"root", "a", "a1", "b"}));
    EXPECT_EQ(tags(root.GetComponentsInChildren<Recorder>(false)), (Calls{"root", "a", "a1"}));
    EXPECT_EQ(a.GetComponentInChildren<Recorder>()->tag, "a");
    EXPECT_EQ(root.FindChild("a/a1"), &a1);
    EXPECT_EQ(scene.Find("a1"), &a1);
    EXPECT_EQ(scene.Find("b"), nullptr);  // inactive objects are not found by name
    // The upward search, like the downward one, starts with the object itself.
    EXPECT_EQ(a1.GetComponentInParent<Recorder>()->tag, "a1");
}

TEST_F(Lifecycle, ReloadingTheActiveSceneByIndexRebuildsIt) {
    int builds = 0;
    rt.Load([&](Engine::Scene& scene) {
        ++builds;
        scene.CreateGameObject("r").AddComponent<Recorder>("r");
    });
    rt.Step();
    g_calls.clear();
    auto& scenes = rt.runtime.Scenes();
    // A weak handle to the object of the first build; it has to read empty once the reload has
    // replaced that object.
    Engine::Ref<Engine::GameObject> old = scenes.ActiveScene()->Find("r");
    rt.runtime.AddPhaseHandler(Engine::FramePhase::Render, [&] {
        // The handler stays registered after the reload, so without this check a later frame would
        // ask for yet another one.
        if (builds == 1) scenes.LoadScene(scenes.ActiveSceneIndex());
    });
    rt.Step();  // the reload happens at the end of this frame
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(old);
    // The frame finishes its Update first, then the old object is taken down completely before the
    // new one wakes. The new Start is missing because it waits for the next frame.
    EXPECT_EQ(g_calls, (Calls{"r:Update", "r:OnDisable", "r:OnDestroy", "r:Awake", "r:OnEnable"}));
}

TEST_F(Lifecycle, ApplicationFocusReachesActiveComponents) {
    Engine::Scene& scene = rt.Empty();
    scene.CreateGameObject("on").AddComponent<Recorder>("on");
    auto& off = scene.CreateGameObject("off");
    off.AddComponent<Recorder>("off");
    off.SetActive(false);
    g_calls.clear();
    bool runtimeHeard = false;
    // Becomes true only if the listener is called with false, so a missing call and a wrong value
    // both fail the test.
    rt.runtime.OnApplicationFocus.Add([&](bool f) { runtimeHeard = !f; });
    rt.runtime.SetApplicationFocus(false);
    EXPECT_EQ(g_calls, (Calls{"on:Blur"}));
    EXPECT_TRUE(runtimeHeard);
}

TEST_F(Lifecycle, ComponentsCreatedDuringAwakeAreSetUpToo) {
    Engine::Scene& scene = rt.Empty();
    auto& object = scene.CreateGameObject("host");
    auto& first = object.AddComponent<Recorder>("first");
    (void)first;
    // Drops the Awake and OnEnable of "first", which now only waits for its Start.
    g_calls.clear();
    auto& spawner = scene.CreateGameObject("spawner");
    spawner.SetActive(false);
    auto& r = spawner.AddComponent<Recorder>("spawner");
    // Creates an object while another is in the middle of waking up. The new one runs its own
    // Awake and OnEnable at once, inside the outer Awake.
    r.onAwake = [&] { scene.CreateGameObject("spawned").AddComponent<Recorder>("spawned"); };
    spawner.SetActive(true);
    rt.Step();
    // Two orders differ here. Start follows the order of enabling, where "spawned" came before
    // "spawner"; Update follows the order of creation, where "spawner" came first.
    EXPECT_EQ(g_calls, (Calls{"spawner:Awake", "spawned:Awake", "spawned:OnEnable",
                              "spawner:OnEnable", "first:Start", "spawned:Start", "spawner:Start",
                              "first:Update", "spawner:Update", "spawned:Update"}));
}

// Hooks of its own but no Update: it leaves the update list, and its other hooks still come.
class Still : public Engine::Component {
public:
    explicit Still(std::string name = "") : tag(std::move(name)) {}
    std::string tag;

protected:
    void Start() override { g_calls.push_back(tag + ":Start"); }
    void OnApplicationFocus(bool focus) override {
        g_calls.push_back(tag + (focus ? ":Focus" : ":Blur"));
    }
};
// Inherits its parent's Update: it stays in the loop.
class InheritedUpdate : public Recorder {
public:
    using Recorder::Recorder;
};

TEST_F(Lifecycle, ComponentsWithoutAnUpdateLeaveTheLoopAndTheRestKeepTheirOrder) {
    Engine::Scene& scene = rt.Empty();
    auto& a = scene.CreateGameObject("a");
    a.AddComponent<Still>("s1");
    a.AddComponent<Recorder>("r1");
    auto& b = scene.CreateGameObject("b");
    b.AddComponent<Still>("s2");
    b.AddComponent<InheritedUpdate>("r2");
    auto& r3 = b.AddComponent<Recorder>("r3");
    g_calls.clear();
    rt.Step();
    EXPECT_EQ(g_calls, (Calls{"s1:Start", "r1:Start", "s2:Start", "r2:Start", "r3:Start",
                              "r1:Update", "r2:Update", "r3:Update"}));
    Engine::SceneManager& scenes = rt.runtime.Scenes();
    // Five components were started, but "s1" and "s2" have no Update, so r1, r2 and r3 remain
    // after the first frame.
    EXPECT_EQ(scenes.UpdatingCount(), 3u);

    // Destroying one updater and copying the objects keeps the rest in creation order.
    Engine::Destroy(r3);
    rt.Step();
    g_calls.clear();
    Engine::Instantiate(a);
    rt.Step();
    // The copy is woken at once and started in the next frame. Its Update comes last, behind r2,
    // because it was created last; the original "s1" and "r1" do not start again.
    EXPECT_EQ(g_calls, (Calls{"r1:Awake", "r1:OnEnable", "s1:Start", "r1:Start", "r1:Update",
                              "r2:Update", "r1:Update"}));
    EXPECT_EQ(scenes.UpdatingCount(), 3u);  // r1, r2 and the copy of r1

    // Out of the loop is not out of the scene: focus still reaches every component.
    g_calls.clear();
    rt.runtime.SetApplicationFocus(false);
    // The two entries at the end belong to the copy. The components without an Update are reached
    // in creation order along with the others.
    EXPECT_EQ(g_calls, (Calls{"s1:Blur", "r1:Blur", "s2:Blur", "r2:Blur", "s1:Blur", "r1:Blur"}));
}

// A disabled component without an Update leaves once it is enabled and has run a frame.
TEST_F(Lifecycle, AComponentWithoutAnUpdateLeavesTheLoopOnlyAfterItsFirstEnabledFrame) {
    Engine::Scene& scene = rt.Empty();
    auto& object = scene.CreateGameObject("o");
    auto& still = object.AddComponent<Still>("s");
    still.SetEnabled(false);
    rt.Step();
    // It has no Update, yet it still counts while disabled, because it has not had an enabled
    // frame. Dropping it earlier would risk its pending Start.
    EXPECT_EQ(rt.runtime.Scenes().UpdatingCount(), 1u);
    still.SetEnabled(true);
    rt.Step();
    EXPECT_EQ(rt.runtime.Scenes().UpdatingCount(), 0u);
}

// Switched off, a component leaves the update loop; switched on again it is back in its place, and
// within the frame it is switched on it updates if the loop has yet to pass that place.
TEST_F(Lifecycle, ASwitchedOffComponentComesBackToItsPlaceInTheUpdateOrder) {
    Engine::Scene& scene = rt.Empty();
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d"})
        r.push_back(&scene.CreateGameObject(tag).AddComponent<Recorder>(tag));
    Recorder &a = *r[0], &b = *r[1], &c = *r[2], &d = *r[3];
    rt.Step();
    const Calls all = {"a:Update", "b:Update", "c:Update", "d:Update"};

    b.SetEnabled(false);
    // Switches "b" off by its component and "c" by its object; both have to leave the loop.
    c.Owner().SetActive(false);
    g_calls.clear();
    rt.Step();
    EXPECT_EQ(g_calls, (Calls{"a:Update", "d:Update"}));

    a.onUpdate = [&] { c.Owner().SetActive(true); };  // ahead of the loop: updates at once
    d.onUpdate = [&] { b.SetEnabled(true); };         // behind it: from the next frame
    g_calls.clear();
    rt.Step();
    // "a" enables "c", whose place is still ahead, so "c" updates in this frame. "d" enables "b",
    // whose place has been passed, so "b" gets only its OnEnable now.
    EXPECT_EQ(g_calls, (Calls{"a:Update", "c:OnEnable", "c:Update", "d:Update", "b:OnEnable"}));
    // Removes the actions so that the next frame shows the plain order, with "b" and "c" back in
    // their old places.
    a.onUpdate = d.onUpdate = nullptr;
    g_calls.clear();
    rt.Step();
    EXPECT_EQ(g_calls, all);

    // Switches a component off and on again before the loop reaches it. It must still update once,
    // in its old place.
    a.onUpdate = [&] {
        d.SetEnabled(false);
        d.SetEnabled(true);
    };
    g_calls.clear();
    rt.Step();
    EXPECT_EQ(g_calls,
              (Calls{"a:Update", "d:OnDisable", "d:OnEnable", "b:Update", "c:Update", "d:Update"}));
    // Leaving and returning must not leave a second entry behind: four components, four entries.
    EXPECT_EQ(rt.runtime.Scenes().UpdatingCount(), 4u);
}
