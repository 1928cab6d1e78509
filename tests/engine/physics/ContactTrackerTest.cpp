// The contact comparison against a plain model: a map of the held contacts, compared with each
// step's pairs by set difference. The steps grow the contacts to thousands and shrink them again,
// give pairs more than once and in any order, and end contacts by epoch, so that the table grows,
// moves keys back on removal and reuses the places of ended contacts; room made ahead between
// steps keeps the held contacts.
#include "engine/physics/ContactTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/TriggerBackend.h"

namespace {

using engine::Random;
using engine::physics_detail::ContactTracker;
using engine::physics_detail::PairHigh;
using engine::physics_detail::PairKey;
using engine::physics_detail::PairLow;

struct Held {
  uint32_t epochLow, epochHigh;
  uint8_t told;
};

struct Expected {
  uint64_t key;
  uint32_t epochLow, epochHigh;
  uint8_t told;
  bool operator==(const Expected&) const = default;
};

std::vector<Expected> Seen(std::span<const ContactTracker::Event> events) {
  std::vector<Expected> out;
  for (const ContactTracker::Event& e : events) out.push_back({e.key, e.epochLow, e.epochHigh, e.told});
  return out;
}

std::ostream& operator<<(std::ostream& os, const Expected& e) {
  return os << "{" << PairLow(e.key) << "-" << PairHigh(e.key) << " epochs " << e.epochLow << "," << e.epochHigh
            << " told " << int{e.told} << "}";
}

TEST(ContactTracker, EventsMatchTheSetDifferenceOfEverySteps) {
  constexpr int kSlots = 400;
  Random r(29);
  ContactTracker tracker;
  std::map<uint64_t, Held> model;
  std::vector<uint32_t> epochs(kSlots, 0);
  std::vector<uint8_t> wantsStay(kSlots, 0);
  for (uint8_t& w : wantsStay) w = r.Range(0, 4) == 0;
  for (int step = 0; step < 80; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    // The number of contacts climbs to about 4,000, falls to a few dozen and climbs again.
    const int phase = step % 40;
    const size_t target = phase < 20 ? 200u * static_cast<size_t>(phase + 1) : 40u;
    std::set<uint64_t> now;
    for (const auto& [key, held] : model)
      if (r.Range(0, 10) != 0 && now.size() < target) now.insert(key);
    while (now.size() < target) {
      const uint32_t a = static_cast<uint32_t>(r.Range(0, kSlots - 1));
      const uint32_t b = static_cast<uint32_t>(r.Range(0, kSlots - 1));
      if (a != b) now.insert(PairKey(a, b));
    }
    // A few areas went off and on again: their contacts end and begin anew.
    for (int k = 0; k < 3; ++k) ++epochs[static_cast<size_t>(r.Range(0, kSlots - 1))];
    std::vector<uint64_t> found(now.begin(), now.end());
    for (size_t k = 0; k < found.size(); k += 7) found.push_back(found[k]);  // given twice
    for (size_t k = found.size(); k > 1; --k) std::swap(found[k - 1], found[static_cast<size_t>(r.Range(0, static_cast<int>(k) - 1))]);

    std::vector<Expected> exits, enters, stays;
    for (const auto& [key, held] : model)
      if (!now.count(key) && held.told != 0) exits.push_back({key, held.epochLow, held.epochHigh, held.told});
    for (const uint64_t key : now) {
      const uint32_t el = epochs[PairLow(key)], eh = epochs[PairHigh(key)];
      const auto it = model.find(key);
      if (it != model.end() && it->second.epochLow == el && it->second.epochHigh == eh) {
        if (it->second.told != 0 && (wantsStay[PairLow(key)] || wantsStay[PairHigh(key)]))
          stays.push_back({key, el, eh, it->second.told});
        continue;
      }
      if (it != model.end() && it->second.told != 0)
        exits.push_back({key, it->second.epochLow, it->second.epochHigh, it->second.told});
      enters.push_back({key, el, eh, 0});
    }
    std::sort(exits.begin(), exits.end(), [](const Expected& a, const Expected& b) { return a.key < b.key; });

    // Now and then the world makes room ahead (a wave's areas made at once), with contacts held.
    if (step % 13 == 5) tracker.Reserve(static_cast<size_t>(r.Range(0, 12000)));
    tracker.Update(found, epochs, wantsStay);
    ASSERT_EQ(Seen(tracker.exits()), exits);
    ASSERT_EQ(Seen(tracker.enters()), enters);
    ASSERT_EQ(Seen(tracker.stays()), stays);
    ASSERT_EQ(tracker.pairCount(), now.size());

    // Delivery: a stay names the contact's told sides; an enter is heard by some of its sides.
    std::map<uint64_t, Held> next;
    for (const uint64_t key : now) {
      const auto it = model.find(key);
      next[key] = it != model.end() ? it->second : Held{};
    }
    for (const ContactTracker::Event& e : tracker.stays()) ASSERT_EQ(tracker.told(e.pair), next[e.key].told);
    for (const ContactTracker::Event& e : tracker.enters()) {
      const uint8_t sides = static_cast<uint8_t>(r.Range(0, 3));
      ASSERT_EQ(tracker.told(e.pair), 0);
      tracker.told(e.pair) |= sides;
      next[e.key] = {e.epochLow, e.epochHigh, sides};
    }
    model.swap(next);
  }
}

}  // namespace

// Room made ahead for a number of contacts holds the table however far it doubles on the way there:
// the table keeps its memory while the contacts held and found in a step stay within the room.
TEST(ContactTracker, RoomMadeAheadHoldsTheTableAsItDoubles) {
  for (const size_t room : {size_t{100}, size_t{2000}, size_t{10000}}) {
    SCOPED_TRACE(testing::Message() << "room " << room);
    ContactTracker tracker;
    tracker.Reserve(room);
    const size_t tableRoom = tracker.tableRoom();
    std::vector<uint64_t> found;
    std::vector<uint32_t> epochs(2 * room + 2, 0);
    std::vector<uint8_t> wantsStay(epochs.size(), 0);
    // Pairs are added a step at a time up to half the room, each step finding all held so far.
    for (size_t held = 0; held < room / 2;) {
      const size_t next = std::min(room / 2, held + std::max<size_t>(1, room / 16));
      for (size_t i = held; i < next; ++i)
        found.push_back(PairKey(static_cast<uint32_t>(2 * i), static_cast<uint32_t>(2 * i + 1)));
      tracker.Update(found, epochs, wantsStay);
      ASSERT_EQ(tracker.enters().size(), next - held);
      held = next;
      ASSERT_EQ(tracker.pairCount(), held);
      EXPECT_EQ(tracker.tableRoom(), tableRoom);
    }
  }
}
