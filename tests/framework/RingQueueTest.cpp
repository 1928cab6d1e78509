// The first-in first-out queue on one buffer: room made ahead keeps the order and is not grown again.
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

}  // namespace
