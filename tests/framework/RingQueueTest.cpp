// The first-in first-out queue on one buffer: room made ahead keeps the order and is not grown again;
// removing some entries keeps the others in order, in the same room.
#include "framework/RingQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> Drain(RingQueue<int>& q) {
  std::vector<int> out;
  while (!q.empty()) out.push_back(q.pop());
  return out;
}

TEST(RingQueueTest, RoomMadeAheadKeepsTheOrderAndHoldsThatManyWithoutGrowing) {
  struct Case {
    size_t startRoom;
    int popped;  // taken from the front before the room is made, so the entries wrap round the buffer
    size_t room;
  };
  for (const Case c : {Case{4, 0, 16}, Case{4, 3, 16}, Case{8, 5, 9}, Case{16, 2, 8}}) {
    SCOPED_TRACE(testing::Message() << c.startRoom << " " << c.popped << " " << c.room);
    RingQueue<int> q(c.startRoom);
    std::vector<int> expected;
    int next = 0;
    for (size_t i = 0; i < c.startRoom; ++i) q.push(next++);
    for (int i = 0; i < c.popped; ++i) q.pop();
    for (int i = 0; i < c.popped; ++i) q.push(next++);
    for (int v = c.popped; v < next; ++v) expected.push_back(v);

    q.reserve(c.room);
    const size_t room = q.capacity();
    EXPECT_EQ(room, std::max(c.startRoom, c.room)) << "a smaller room leaves the queue as it is";
    while (q.size() < room) {
      q.push(next);
      expected.push_back(next++);
    }
    EXPECT_EQ(q.capacity(), room);
    EXPECT_EQ(Drain(q), expected);
  }
}

TEST(RingQueueTest, EraseIfKeepsTheOthersInOrderInTheSameRoom) {
  struct Case {
    int popped;  // taken from the front first, so the entries wrap round the buffer
    std::vector<int> gone;
  };
  for (const Case& c : {Case{0, {}}, Case{0, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{3, {3, 8, 10}}, Case{5, {5, 6, 12}}}) {
    SCOPED_TRACE(testing::Message() << c.popped << " popped, " << c.gone.size() << " gone");
    RingQueue<int> q(8);
    int next = 0;
    for (int i = 0; i < 8; ++i) q.push(next++);
    for (int i = 0; i < c.popped; ++i) q.pop();
    for (int i = 0; i < c.popped; ++i) q.push(next++);
    std::vector<int> expected;
    for (int v = c.popped; v < next; ++v)
      if (std::find(c.gone.begin(), c.gone.end(), v) == c.gone.end()) expected.push_back(v);
    q.erase_if([&](int v) { return std::find(c.gone.begin(), c.gone.end(), v) != c.gone.end(); });
    EXPECT_EQ(q.capacity(), 8u);
    EXPECT_EQ(Drain(q), expected);
  }
}

}  // namespace
