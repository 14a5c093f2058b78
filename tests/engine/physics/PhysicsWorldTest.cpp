/*
 * Plays small scenes of boxes through the physics world and checks which contact reports come out,
 * and what a ray hits. In the contact tests MakeBox places the boxes, rt.Step() lets the world
 * compare them, ContactLog turns the callbacks into lines of the fixture's log, and the test
 * compares that log. A report marks the start of a contact, so a contact has to end, by a move, a
 * switch-off or a resize seen by a step, before the same pair can report again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

/// Records every contact report its object receives, as "trigger:Other" / "collision:Other".
class ContactLog : public Component {
public:
    // Borrowed from the fixture and dereferenced without a null check, so Listen must set it
    // before a step can deliver a contact.
    std::vector<std::string>* log = nullptr;
    bool disableColliderOnTrigger = false;

protected:
    void OnTriggerEnter(BoxCollider& other) override {
        log->push_back(Owner().Name() + " trigger:" + other.Owner().Name());
        // Switches off the collider whose contact is being reported, while the step is still
        // handing out reports.
        if (disableColliderOnTrigger) GetComponent<BoxCollider>()->SetEnabled(false);
    }
    void OnCollisionEnter(BoxCollider& other) override {
        log->push_back(Owner().Name() + " collision:" + other.Owner().Name());
    }
};

struct PhysicsWorldTest : ::testing::Test {
    Testing::TestRuntime rt;
    // Initialised from rt, so it has to stay declared after it.
    Scene& scene = rt.Empty();
    std::vector<std::string> log;

    // The box is placed, sized and marked as trigger or solid before the listener joins. Pass
    // false for listens to get a deaf box, one without a ContactLog. The returned reference
    // belongs to the new object.
    BoxCollider& MakeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                         bool trigger = false, bool listens = true) {
        GameObject& o = scene.CreateGameObject(name);
        o.transform().SetPosition(position);
        BoxCollider& c = o.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        if (listens) Listen(o);
        return c;
    }
    void Listen(GameObject& o) { o.AddComponent<ContactLog>().log = &log; }
};

}  // namespace

TEST_F(PhysicsWorldTest, RayHitsTheNearestOfTwoBoxesAndMissesBeyondMaxDistance) {
    // The far box is made first, so taking the first box created would give the wrong answer.
    MakeBox("Far", {0, 0, 20}, {2, 2, 2});
    BoxCollider& near = MakeBox("Near", {0, 0, 10}, {2, 2, 2});
    // Half a side is 1, so the turned corner reaches sqrt(2) towards the ray and is met at 10 -
    // 1.414 = 8.586; unturned, the face would be met at 9.
    near.Owner().transform().SetEulerAngles({0, 45, 0});  // a corner faces the ray
    const Ray ray({0, 0, 0}, {0, 0, 1});

    // No step runs between placing the boxes and this cast, so the ray has to see the transforms
    // as they are now.
    auto hit = Physics::Raycast(ray, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &near);
    EXPECT_EQ(hit->gameObject, &near.Owner());
    EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-3f);
    // The ray starts at the origin and runs along z, so the z of the hit point equals the
    // distance.
    EXPECT_NEAR(hit->point.z, hit->distance, 1e-4f);

    // 8 falls short of the corner at 8.586.
    EXPECT_FALSE(Physics::Raycast(ray, 8.0f));
    near.SetEnabled(false);
    auto past = Physics::Raycast(ray, 100.0f);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->gameObject->Name(), "Far");
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, 1u << 3)) << "no collider on layer 3";
}

TEST_F(PhysicsWorldTest, TriggerEnterFiresOncePerEntry) {
    MakeBox("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    BoxCollider& mover = MakeBox("Unit", {5, 0, 0}, {1, 1, 1});
    auto moveTo = [&](float x) {
        mover.Owner().transform().SetPosition({x, 0, 0});
        rt.Step();
    };
    // The half sizes are 1 and 0.5, so the boxes touch while x is under 1.5: 4 is apart, while
    // 1.2, 0.5 and 0 are one unbroken stay.
    moveTo(4);
    EXPECT_TRUE(log.empty());
    moveTo(1.2f);
    moveTo(0.5f);
    moveTo(0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"Trigger trigger:Unit"}) << "solid side hears nothing";
    // At 3 the boxes are apart for a step, which ends the contact and makes the return to 0 count
    // again.
    moveTo(3);
    moveTo(0);
    EXPECT_EQ(log.size(), 2u) << "leaving and coming back is a new entry";
}

TEST_F(PhysicsWorldTest, ADisabledTriggerReportsNothingUntilEnabledAgain) {
    BoxCollider& trigger = MakeBox("Trigger", {0, 0, 0}, {2, 2, 2}, true);
    // Off before the unit exists, so no contact can be left over from an earlier step.
    trigger.SetEnabled(false);
    MakeBox("Unit", {0, 0, 0}, {1, 1, 1});
    rt.Step(3);
    EXPECT_TRUE(log.empty());
    trigger.SetEnabled(true);
    rt.Step();
    EXPECT_EQ(log, std::vector<std::string>{"Trigger trigger:Unit"}) << "already inside";
}

TEST_F(PhysicsWorldTest, ATriggerSwitchedOffByItsHandlerReportsOnlyTheFirstEntrant) {
    BoxCollider& trigger = MakeBox("Finish", {0, 0, 0}, {4, 2, 4}, true);
    // MakeBox has already added the ContactLog, because listens defaults to true.
    trigger.Owner().GetComponent<ContactLog>()->disableColliderOnTrigger = true;
    // A covers x from 0 to 1 and B from -0.6 to -0.4. They must stay apart, since both listen and
    // a collision between them would add lines to the log.
    MakeBox("A", {0.5f, 0, 0}, {1, 1, 1});
    MakeBox("B", {-0.5f, 0, 0.2f}, {0.2f, 1, 0.2f});  // inside too, apart from A
    rt.Step();
    EXPECT_EQ(log, std::vector<std::string>{"Finish trigger:A"});
}

TEST_F(PhysicsWorldTest, TwoOverlappingSolidBoxesBothGetCollisionBeginOnce) {
    // First ends at x = 1 and Second starts at 0.5, an overlap of 0.5. Three steps show that a
    // lasting contact is not reported again.
    MakeBox("First", {0, 0, 0}, {2, 2, 2});
    MakeBox("Second", {1.5f, 0, 0}, {2, 2, 2});
    rt.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"First collision:Second", "Second collision:First"}));
}

TEST_F(PhysicsWorldTest, ThousandsOfMovingUnitsReportOnlyRealContacts) {
    // A grid of units 2 apart: none touches until one row moves onto the next.
    std::vector<BoxCollider*> units;
    // 60 columns by 50 rows. Boxes of side 1 placed 2 apart leave a gap of 1 to each neighbour.
    for (int i = 0; i < 3000; ++i)
        units.push_back(
            &MakeBox("U" + std::to_string(i),
                     {static_cast<float>(i % 60) * 2.0f, 0.0f, static_cast<float>(i / 60) * 2.0f},
                     {1, 1, 1}));
    rt.Step();
    EXPECT_TRUE(log.empty());
    // Row 0 moves to z = 1.5 and covers 1 to 2, while row 1 covers 1.5 to 2.5. Each moved unit
    // meets just the one ahead of it, as the next columns are still 1 away in x.
    for (int i = 0; i < 60; ++i) {
        Transform& t = units[static_cast<std::size_t>(i)]->Owner().transform();
        t.SetPosition(t.Position() + glm::vec3(0, 0, 1.5f));
    }
    rt.Step();
    EXPECT_EQ(log.size(), 120u) << "60 pairs, both sides";
}

// Still boxes keep their contact from one step to the next without a new report; switching a
// side off for a step, or changing a box's size where it stands, counts as in the uncached test.
TEST_F(PhysicsWorldTest, StillBoxesKeepTheirContactUntilOneIsSwitchedOffOrResized) {
    MakeBox("Still", {0, 0, 0}, {2, 2, 2});
    BoxCollider& other = MakeBox("Other", {1.5f, 0, 0}, {2, 2, 2});
    const std::vector<std::string> begin = {"Still collision:Other", "Other collision:Still"};
    rt.Step(4);
    EXPECT_EQ(log, begin);

    log.clear();
    // A step has to run while the box is off; that step is what ends the contact.
    other.SetEnabled(false);
    rt.Step();
    other.SetEnabled(true);
    rt.Step(2);
    EXPECT_EQ(log, begin) << "off for a step: a new contact";

    log.clear();
    other.SetEnabled(false);
    other.SetEnabled(true);  // off and on between two steps: the same contact
    rt.Step(2);
    EXPECT_TRUE(log.empty());

    // Other shrinks to x from 1.25 to 1.75, clear of Still, which ends at 1. At full size it
    // starts at 0.5 and overlaps again.
    other.SetSize({0.5f, 2, 0.5f});  // now apart, though nothing moved
    rt.Step(2);
    EXPECT_TRUE(log.empty());
    other.SetSize({2, 2, 2});
    rt.Step(2);
    EXPECT_EQ(log, begin) << "grown back where it stands: a new contact";
}

// Pairs nobody hears are not followed; one that becomes heard while it touches is not new.
TEST_F(PhysicsWorldTest, AContactGoingOnUnheardIsNotNewOnceSomeoneListens) {
    // Each case starts with a touching pair that logs nothing, then changes A so that somebody
    // hears the pair.
    struct Case {
        const char* name;
        bool aTrigger, aListens, bListens;
        // Changes A in the middle of the contact, by adding a listener or by turning the trigger
        // solid.
        std::function<void(BoxCollider& a)> makeHeard;
        std::vector<std::string> again;  // after B leaves and comes back
    } cases[] = {
        {"a handler joins a solid side",
         false,
         false,
         false,
         [&](BoxCollider& a) { Listen(a.Owner()); },
         {"A collision:B"}},
        {"a handler joins a trigger",
         true,
         false,
         false,
         [&](BoxCollider& a) { Listen(a.Owner()); },
         {"A trigger:B"}},
        {"a deaf trigger turns solid beside a listener",
         true,
         false,
         true,
         [](BoxCollider& a) { a.SetIsTrigger(false); },
         {"B collision:A"}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        // Boxes of earlier cases stay in the scene, so each case plays 100 units further along,
        // out of their reach.
        x += 100.0f;
        BoxCollider& a = MakeBox("A", {x, 0, 0}, {2, 2, 2}, c.aTrigger, c.aListens);
        // A ends at x + 1 and B starts at x + 0.5, so they overlap from the first step. At x + 1.1
        // B still starts inside A, at x + 0.6; at x + 5 it is well clear.
        BoxCollider& b = MakeBox("B", {x + 1.0f, 0, 0}, {1, 1, 1}, false, c.bListens);
        rt.Step(2);
        // Cleared before the change, so whatever is logged from here on comes from the pair being
        // heard.
        log.clear();
        c.makeHeard(a);
        rt.Step();
        // Moving B makes sure the contact also counts as old when a box has moved, not just while
        // both stand still.
        b.Owner().transform().SetPosition({x + 1.1f, 0, 0});  // shifts, still touching
        rt.Step();
        EXPECT_TRUE(log.empty()) << c.name << ": still the same contact";
        b.Owner().transform().SetPosition({x + 5.0f, 0, 0});
        rt.Step();
        b.Owner().transform().SetPosition({x + 1.0f, 0, 0});
        rt.Step();
        EXPECT_EQ(log, c.again) << c.name;
        log.clear();
    }
}

TEST_F(PhysicsWorldTest, ADeafTriggerTurnedSolidKeepsTheContactItHad) {
    BoxCollider& a = MakeBox("A", {0, 0, 0}, {2, 2, 2}, false, false);
    BoxCollider& b = MakeBox("B", {1, 0, 0}, {1, 1, 1});
    auto moveB = [&](float x) {
        b.Owner().transform().SetPosition({x, 0, 0});
        rt.Step();
    };
    rt.Step();  // A's components hear their first contact and show they have no handler
    // From here A is a trigger without a listener and B a solid box, so neither side logs anything
    // although they meet again.
    a.SetIsTrigger(true);
    moveB(5);
    moveB(1);   // and a trigger's
    rt.Step();  // a deaf trigger beside a solid: nobody hears this pair now
    // The single line dates from the first step, when A was still solid; the trigger entry added
    // nothing.
    EXPECT_EQ(log, std::vector<std::string>{"B collision:A"})
        << "the solid side of a trigger hears nothing";

    log.clear();
    a.SetIsTrigger(false);  // B hears this pair again, and it is not new
    rt.Step();
    // B now covers 0.6 to 1.6 and still overlaps A, which ends at 1, so this is the old contact
    // after a move.
    moveB(1.1f);
    EXPECT_TRUE(log.empty());
    // Leaving and coming back with A solid again gives the one new report, on B's side, as A has
    // no listener.
    moveB(5);
    moveB(1);
    EXPECT_EQ(log, std::vector<std::string>{"B collision:A"});
}

TEST_F(PhysicsWorldTest, AChildsBoxFollowsItsParentAndANewParent) {
    MakeBox("Post", {0, 0, 0}, {1, 1, 1});
    GameObject& cart = scene.CreateGameObject("Cart");
    GameObject& far = scene.CreateGameObject("Far");
    far.transform().SetPosition({50, 0, 0});
    cart.transform().SetPosition({10, 0, 0});
    GameObject& load = cart.CreateChild("Load");
    // The load's own local position stays as set here; everything after this moves a parent, so
    // the box has to follow the world position.
    load.transform().SetLocalPosition({0, 0, 1});
    load.AddComponent<BoxCollider>();
    Listen(load);
    rt.Step(2);
    EXPECT_TRUE(log.empty());

    // The parent at z = -1 plus the local z of 1 puts the load at the origin, right on the post.
    cart.transform().SetPosition({0, 0, -1});  // the load now sits on the post
    rt.Step(2);
    const std::vector<std::string> begin = {"Post collision:Load", "Load collision:Post"};
    EXPECT_EQ(log, begin);

    log.clear();
    // Keeping the local place puts the load at (50, 0, 1), so the step that follows ends the
    // contact with the post.
    load.SetParent(&far, false);  // same local place, far away
    rt.Step();
    // Moves just the new parent. The load lands on the origin again, which shows that the box now
    // follows far and no longer cart.
    far.transform().SetPosition({0, 0, -1});
    rt.Step();
    EXPECT_EQ(log, begin) << "away for a step under its new parent, then back";
}
