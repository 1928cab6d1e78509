/*
 * Pins down how Event and Delegate treat identity, destruction and changes made in mid-broadcast.
 * Listener counts the calls it gets and can destroy another object from inside its callback, which
 * lets a test alter the scene while Invoke is still running.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
struct Listener : Component {
  int calls = 0;
  Event<int>* event = nullptr;
  GameObject* victim = nullptr;
  void OnValue(int) {
    ++calls;
    if (victim) DestroyImmediate(victim);
  }
  void Other(int) {}
};
}  // namespace

TEST_F(CoreTest, DelegatesCompareByTargetAndFunction) {
  auto& a = GameObject::Create("a").AddComponent<Listener>();
  auto& b = GameObject::Create("b").AddComponent<Listener>();
  using D = Delegate<int>;
  EXPECT_TRUE(D::Bind<&Listener::OnValue>(&a) == D::Bind<&Listener::OnValue>(&a));
  EXPECT_FALSE(D::Bind<&Listener::OnValue>(&a) == D::Bind<&Listener::OnValue>(&b));
  EXPECT_FALSE(D::Bind<&Listener::OnValue>(&a) == D::Bind<&Listener::Other>(&a));

  Event<int> e;
  e += D::Bind<&Listener::OnValue>(&a);
  e += D::Bind<&Listener::OnValue>(&b);
  // Removal uses a newly bound delegate, so it works by equality, not by instance.
  e -= D::Bind<&Listener::OnValue>(&a);
  e.Invoke(1);
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 1);
}

TEST_F(CoreTest, ListenerDestroyedDuringBroadcastIsSkipped) {
  auto& first = GameObject::Create("first").AddComponent<Listener>();
  auto& secondObject = GameObject::Create("second");
  auto& second = secondObject.AddComponent<Listener>();
  first.victim = &secondObject;
  Event<int> e;
  e += Delegate<int>::Bind<&Listener::OnValue>(&first);
  e += Delegate<int>::Bind<&Listener::OnValue>(&second);
  e.Invoke(7);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
}

TEST_F(CoreTest, ListenerAskedToBeDestroyedIsSkippedThisFrameAlready) {
  auto& o = GameObject::Create("o");
  auto& l = o.AddComponent<Listener>();
  Event<int> e;
  e += Delegate<int>::Bind<&Listener::OnValue>(&l);
  Destroy(&o);
  // No frame has run since Destroy, yet the pending object already gets no call.
  e.Invoke(1);
  EXPECT_EQ(l.calls, 0);
}

TEST_F(CoreTest, ChangesDuringBroadcastTakeEffectNextTime) {
  Event<> e;
  int late = 0;
  // The addresses of these two objects tell the lambdas apart; their values play no part.
  static const char kLate = 0, kAdder = 0;
  e += Delegate<>::Lambda(nullptr, &kAdder, [&] {
    e += Delegate<>::Lambda(nullptr, &kLate, [&] { ++late; });
  });
  e.Invoke();
  EXPECT_EQ(late, 0);
  // The adder runs again and adds another counter, but only the one added last time fires: late is
  // 1, not 2.
  e.Invoke();
  EXPECT_EQ(late, 1);
}
