// Objects, weak handles, the hierarchy and lookups.

#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using enginetest::Recording;
using Strings = std::vector<std::string>;

class Objects : public enginetest::EngineFixture {};

struct Carrot : engine::Behaviour {};
// The derived type lets the tests show that a query for Carrot also returns a GoldenCarrot, while
// a cast to GoldenCarrot rejects a plain Carrot.
struct GoldenCarrot : Carrot {};

Strings Names(const std::vector<GameObject*>& objects) {
    Strings out;
    for (const GameObject* go : objects)
        out.push_back(go->name());
    return out;
}

template <class T> Strings Names(const std::vector<T*>& components) {
    Strings out;
    for (const T* c : components)
        out.push_back(c->name());
    return out;
}

TEST_F(Objects, RefReadsNullOnceTheTargetIsDestroyed) {
    GameObject& go = Make("Visitor");
    auto* carrot = go.AddComponent<Carrot>();
    Ref<GameObject> ref(go);
    Ref<Carrot> component(carrot);
    Ref<engine::Behaviour> base = component; // to a base type
    EXPECT_EQ(ref.Get(), &go);
    EXPECT_TRUE(base == component);

    Object::Destroy(go);
    // Until the end of the frame the object is still there, marked.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsPendingDestroy());
    EXPECT_TRUE(component->IsPendingDestroy());
    // IsAlive is stricter than the bool test: it turns false as soon as the object is marked,
    // while the handle still resolves until the frame run below frees the target.
    EXPECT_FALSE(ref.IsAlive());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(component);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(ref == Ref<GameObject>()); // a dead handle equals null

    // The freed slots are reused at once; the old handles must not see the newcomers.
    GameObject& next = Make("Next");
    next.AddComponent<Carrot>();
    // Both objects need a slot for themselves, their transform and their Carrot. Which newcomer
    // lands on the old index is not fixed, so any match will do; without one the checks below
    // would pass without testing reuse.
    EXPECT_TRUE(next.id().index == ref.id().index || next.transform().id().index == ref.id().index ||
                next.GetComponent<Carrot>()->id().index == ref.id().index)
        << "slot reuse not exercised";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    EXPECT_TRUE(Ref<GameObject>(next));
}

TEST_F(Objects, RefCastAndEquality) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    Ref<Carrot> plain(a.AddComponent<Carrot>());
    // The handle's static type is Carrot but the target is a GoldenCarrot, so RefCast must go by
    // the object's real type: null for plain, a live handle for golden.
    Ref<Carrot> golden(b.AddComponent<GoldenCarrot>());
    EXPECT_FALSE(engine::RefCast<GoldenCarrot>(plain));
    EXPECT_TRUE(engine::RefCast<GoldenCarrot>(golden));
    EXPECT_FALSE(plain == golden);
    EXPECT_TRUE(Ref<GameObject>(a) == &a);
    Ref<Carrot> unregistered(static_cast<Carrot*>(nullptr));
    EXPECT_FALSE(unregistered);
}

TEST_F(Objects, FindsInHierarchyOrder) {
    // Created out of hierarchy order on purpose: lookups follow the hierarchy.
    GameObject& b = Make("B");
    GameObject& a = Make("A");
    GameObject& a2 = Make("A2", &a);
    GameObject& a1 = Make("A1", &a);
    // A2 was made before A1 and B before A; these two moves turn that into the depth-first order
    // A, A1, A2, B, Hidden.
    a1.transform().SetSiblingIndex(0);
    a.transform().SetAsFirstSibling();
    GameObject& hidden = Make("Hidden", &b, false);
    for (GameObject* go : {&b, &a2, &a1, &hidden})
        go->AddComponent<Carrot>();
    a.AddComponent<GoldenCarrot>();
    a2.tag = "carrot";
    hidden.tag = "carrot";

    EXPECT_EQ(Names(GameObject::All()), (Strings{"A", "A1", "A2", "B", "Hidden"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Carrot>()), (Strings{"A", "A1", "A2", "B"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Carrot>(true)), (Strings{"A", "A1", "A2", "B", "Hidden"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<GoldenCarrot>()), Strings{"A"});
    EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("carrot")), Strings{"A2"});
    EXPECT_EQ(Names(GameObject::FindByTag("carrot", true)), (Strings{"A2", "Hidden"}));
    EXPECT_EQ(GameObject::FindWithTag("carrot"), &a2);
    // No tag was set on A, so it still carries the default one. B carries it too and was made
    // first, yet A wins by hierarchy order.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), &a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindByName("Hidden", true), &hidden);
    EXPECT_EQ(Names(a.GetComponentsInChildren<Carrot>()), (Strings{"A", "A1", "A2"}));
    EXPECT_EQ(b.GetComponentInChildren<Carrot>(), b.GetComponent<Carrot>());
    EXPECT_EQ(Names(b.GetComponentsInChildren<Carrot>(true)), (Strings{"B", "Hidden"}));
    // The upward search starts at the object itself, even an inactive one. A1 holds only a plain
    // Carrot, so its search for GoldenCarrot goes on to A.
    EXPECT_EQ(hidden.GetComponentInParent<Carrot>(), hidden.GetComponent<Carrot>());
    EXPECT_EQ(a1.GetComponentInParent<GoldenCarrot>(), a.GetComponent<GoldenCarrot>());
    EXPECT_EQ(a.transform().Find("A2"), &a2.transform());
    EXPECT_EQ(b.transform().Find("Hidden"), &hidden.transform()); // inactive children too

    // Showing and hiding keep the order of the answers.
    hidden.SetActive(true);
    a1.SetActive(false);
    EXPECT_EQ(Names(Object::FindObjectsOfType<Carrot>()), (Strings{"A", "A2", "B", "Hidden"}));
    EXPECT_EQ(Names(Object::FindObjectsOfType<Carrot>(true)), (Strings{"A", "A1", "A2", "B", "Hidden"}));
    // Hiding A also takes A2 out of the active answers, though A2's own flag was not touched.
    a.SetActive(false);
    EXPECT_EQ(Names(Object::FindObjectsOfType<Carrot>()), (Strings{"B", "Hidden"}));
    EXPECT_EQ(Names(GameObject::All()), (Strings{"A", "A1", "A2", "B", "Hidden"}));
}

TEST_F(Objects, TransformComposesThroughTheParentChain) {
    GameObject& parent = Make("Parent");
    parent.transform().SetLocalPosition({10.f, 0.f});
    parent.transform().SetLocalRotationZ(90.f);
    parent.transform().SetLocalScale({2.f, 2.f, 1.f});
    GameObject& child = Make("Child", &parent);
    child.transform().SetLocalPosition({1.f, 0.f});
    // Scale comes first, then rotation, then translation: local (1, 0) doubles to (2, 0), turns 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2).
    EXPECT_EQ(child.transform().position(), Vector3(10.f, 2.f));
    EXPECT_FLOAT_EQ(child.transform().rotationZ(), 90.f);

    child.transform().SetPosition({0.f, 0.f});
    // The inverse path: (0, 0) minus (10, 0) is (-10, 0), turned back 90 degrees it is (0, 10),
    // and halved (0, 5).
    EXPECT_EQ(child.transform().localPosition(), Vector3(0.f, 5.f));

    // Re-parenting keeps the world placement unless told not to.
    GameObject& other = Make("Other");
    other.transform().SetLocalPosition({-3.f, 4.f});
    child.transform().SetPosition({1.f, 1.f});
    child.transform().SetParent(&other.transform());
    EXPECT_EQ(child.transform().position(), Vector3(1.f, 1.f));
    EXPECT_FLOAT_EQ(child.transform().rotationZ(), 90.f);
    EXPECT_EQ(child.transform().lossyScale(), Vector3(2.f, 2.f, 1.f));
    child.transform().SetParent(&parent.transform(), false);
    // Under Other at (-3, 4), world (1, 1) was stored as local (4, -3). With false that local
    // value is carried over unchanged and the world position changes instead.
    EXPECT_EQ(child.transform().localPosition(), Vector3(4.f, -3.f));
    EXPECT_EQ(child.scene(), parent.scene());

    engine::LogCapture capture;
    // Putting an ancestor under its own descendant would close a loop in the parent chain, so the
    // call logs an error and leaves the hierarchy as it was.
    parent.transform().SetParent(&child.transform());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "own descendant"));
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(child.transform().root().gameObject().name(), "Parent");
}

TEST_F(Objects, ReparentingChangesActivity) {
    auto& r = MakeRecording("R");
    GameObject& off = Make("Off", nullptr, false);
    Frames(1);
    // Drains the calls recorded while R started up, so the final comparison sees just those caused
    // by re-parenting. No frame runs in between: both messages come straight from SetParent.
    TakeCalls();
    r.transform().SetParent(&off.transform());
    EXPECT_FALSE(r.gameObject().activeInHierarchy());
    r.transform().SetParent(nullptr);
    EXPECT_TRUE(r.gameObject().activeInHierarchy());
    EXPECT_EQ(TakeCalls(), (Strings{"R.OnDisable", "R.OnEnable"}));
}

TEST_F(Objects, DontDestroyOnLoadOnlyForRoots) {
    GameObject& root = Make("Root");
    GameObject& child = Make("Child", &root);
    engine::LogCapture capture;
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "root objects"));
    EXPECT_EQ(child.scene().name(), "Untitled");
    Object::DontDestroyOnLoad(root.transform()); // through a component: its object
    // The child follows its root into the other scene, although the direct request was refused.
    // That scene is not included in sceneCount, which stays at 1.
    EXPECT_EQ(child.scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

TEST_F(Objects, SpecialisedTransformReplacesThePlainOne) {
    struct PanelTransform : Transform {
        float width = 0.f;
    };
    GameObject& parent = Make("Canvas");
    GameObject& panel = Make("Panel", &parent);
    Make("Button", &panel);
    panel.transform().SetLocalPosition({3.f, 4.f});
    Ref<Transform> old(panel.transform());
    // Adding a Transform subclass swaps out the existing transform at once: placement, parent and
    // children carry over, and handles to the old one read null without waiting for a frame.
    auto* rect = panel.AddComponent<PanelTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(&panel.transform(), rect);
    EXPECT_EQ(panel.components().front().get(), rect);
    EXPECT_FALSE(old);
    EXPECT_EQ(rect->localPosition(), Vector3(3.f, 4.f));
    EXPECT_EQ(rect->parent(), &parent.transform());
    EXPECT_EQ(rect->childCount(), 1);
    engine::LogCapture capture;
    EXPECT_EQ(panel.AddComponent<Transform>(), nullptr);
    Object::Destroy(rect);
    Frames(1);
    EXPECT_EQ(&panel.transform(), rect);
    // One error comes from adding a plain Transform over the specialised one, the other from
    // destroying the transform; both are refused, and rect is still in place after a frame.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
}

} // namespace
