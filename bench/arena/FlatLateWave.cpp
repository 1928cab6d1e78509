/*
 * Simulates a crowded wave with plain vectors and index loops instead of scene objects. The
 * constructor fills the vectors from the load with a fixed random seed; each Frame() then walks
 * the units, rebuilds two grids from their new positions and runs weapons, shots, drops and
 * contacts against them. The grids hold indices into the monster and gunner vectors, so those two
 * keep their size after construction, and a dead monster is rewritten in its slot. Shots and drops
 * are removed by moving the last element into the gap, which is why their loops run backwards.
 */
#include "bench/arena/FlatLateWave.h"

#include <algorithm>
#include <cmath>

namespace bench {

using engine::Vec2;
using L = LateWaveLoad;

// `capacity` is the largest count Build() may be given, since `sorted` and `cellOf` are not
// resized there. The extra cell covers the rounded-down remainder: half 1000 gives 2000 / 64 =
// 31.25, so 32 cells a side. `start` has one entry more than there are cells, so that start[c + 1]
// also ends the last one.
void FlatLateWave::Grid::Resize(float half, size_t capacity) {
  origin = -half;
  cells = static_cast<int>(2.f * half / cell) + 1;
  start.assign(static_cast<size_t>(cells * cells + 1), 0);
  fill.resize(start.size());
  sorted.resize(capacity);
  cellOf.resize(capacity);
}

// Serves both axes, as the grid is square. A value outside is clamped to the edge cell, so a
// search reaching over the border still gets valid indices.
int FlatLateWave::Grid::CellX(float v) const { return std::clamp(static_cast<int>((v - origin) / cell), 0, cells - 1); }

// Sorts the items that `position` gives a place (it returns false for the others) into cells.
template <typename Position>
void FlatLateWave::Grid::Build(size_t count, Position&& position) {
  std::fill(start.begin(), start.end(), 0);
  for (size_t i = 0; i < count; ++i) {
    Vec2 p;
    cellOf[i] = position(i, p) ? CellX(p.y) * cells + CellX(p.x) : -1;
    // Counting one place further on lets the running sum below turn counts into first positions.
    // Items in cells 0, 2, 0 of four give counts 0 2 0 1 0 and then starts 0 2 2 3 3: cell 0 owns
    // sorted[0..1], cell 2 owns sorted[2].
    if (cellOf[i] >= 0) ++start[static_cast<size_t>(cellOf[i]) + 1];
  }
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  // `fill` is each cell's write cursor and moves as items are placed, while `start` must stay
  // whole for the searches.
  std::copy(start.begin(), start.end(), fill.begin());
  for (size_t i = 0; i < count; ++i)
    if (cellOf[i] >= 0) sorted[static_cast<size_t>(fill[static_cast<size_t>(cellOf[i])]++)] = static_cast<int>(i);
}

namespace {
// Calls `visit(index)` for every item in the cells that the square of `reach` round `p` covers;
// stops when it returns true.
template <typename Grid, typename Visit>
bool Search(const Grid& g, Vec2 p, float reach, Visit&& visit) {
  const int x0 = g.CellX(p.x - reach), x1 = g.CellX(p.x + reach);
  const int y0 = g.CellX(p.y - reach), y1 = g.CellX(p.y + reach);
  for (int y = y0; y <= y1; ++y) {
    const size_t row = static_cast<size_t>(y * g.cells);
    // The cells x0 to x1 of a row lie side by side in `sorted`, so one run of indices covers them.
    // They cover more than the circle, so the visitor has to test the distance itself.
    const int end = g.start[row + static_cast<size_t>(x1) + 1];
    for (int k = g.start[row + static_cast<size_t>(x0)]; k < end; ++k)
      if (visit(static_cast<size_t>(g.sorted[static_cast<size_t>(k)]))) return true;
  }
  return false;
}

// The item nearest to `p` among those `distance(index)` measures within `reach` (a negative
// distance skips an item), looking ring by ring round p's cell and stopping after the first ring
// past which nothing can be nearer; -1 for none.
template <typename Grid, typename Distance>
int Nearest(const Grid& g, Vec2 p, float reach, Distance&& distance) {
  const int cx = g.CellX(p.x), cy = g.CellX(p.y);
  const int rings = static_cast<int>(reach / g.cell) + 1;
  int best = -1;
  float bestDistance = reach;
  for (int k = 0; k <= rings; ++k) {
    const int x0 = std::max(cx - k, 0), x1 = std::min(cx + k, g.cells - 1);
    const int y0 = std::max(cy - k, 0), y1 = std::min(cy + k, g.cells - 1);
    const auto cell = [&](int x, int y) {
      const size_t c = static_cast<size_t>(y * g.cells + x);
      for (int i = g.start[c]; i < g.start[c + 1]; ++i) {
        const size_t item = static_cast<size_t>(g.sorted[static_cast<size_t>(i)]);
        const float d = distance(item);
        if (d >= 0.f && d <= bestDistance) {
          bestDistance = d;
          best = static_cast<int>(item);
        }
      }
    };
    for (int y = y0; y <= y1; ++y) {
      // Only the ring's own top and bottom rows are read in full. A ring cut by the border has no
      // such row there: with cy = 1 and k = 2, row 0 gives only its side cells, its middle having
      // been read in ring 1.
      if (y == cy - k || y == cy + k) {
        for (int x = x0; x <= x1; ++x) cell(x, y);
      } else {
        if (cx - k >= 0) cell(cx - k, y);
        if (k > 0 && cx + k < g.cells) cell(cx + k, y);
      }
    }
    // Cells outside ring k are at least k cells away, wherever p stands in its own. A best of 100
    // found in ring 1 is not yet sure (100 > 64); after ring 2 it is (100 <= 128).
    if (best >= 0 && bestDistance <= static_cast<float>(k) * g.cell) break;
  }
  return best;
}
}  // namespace

FlatLateWave::FlatLateWave(const LateWaveLoad& load) : load_(load), random_(7) {
  for (int i = 0; i < load.monsters; ++i) monsters_.push_back({RandomPoint(), RandomPoint(), L::kMonsterHealthInWave, 0.f});
  for (int g = 0; g < load.gunners; ++g) {
    gunners_.push_back({RandomPoint(), RandomPoint()});
    for (int w = 0; w < L::kWeaponsPerGunner; ++w) {
      const float angle = static_cast<float>(w) * 2.f * engine::math::kPi / L::kWeaponsPerGunner;
      // Cooldowns start at 0, 1, 2 and so on, so a gunner's weapons don't all come ready in the
      // same step.
      weapons_.push_back({g, Vec2{std::cos(angle), std::sin(angle)} * 30.f, static_cast<float>(w)});
    }
  }
  for (int i = 0; i < load.drops; ++i) {
    const Vec2 p = RandomPoint();
    drops_.push_back({p, p + Vec2{random_.Range(-30.f, 30.f), random_.Range(-30.f, 30.f)}, true, 10.f, -1, 500.f});
  }
  // Room for the peaks, reserved once: shots and drops come and go.
  shots_.reserve(static_cast<size_t>(load.gunners * L::kWeaponsPerGunner * L::kShotsPerAttack * 8 + 64));
  drops_.reserve(static_cast<size_t>(load.monsters * 4 * L::kDropsPerDeath + load.drops));
  monsterShots_.reserve(static_cast<size_t>(load.monsters) * L::kEnemyShotFrames / L::kEnemyShotTicks + 64);
  monsterGrid_.Resize(load.half, monsters_.size());
  gunnerGrid_.Resize(load.half, gunners_.size());
}

Vec2 FlatLateWave::RandomPoint() {
  const float h = load_.half - 50.f;
  return {random_.Range(-h, h), random_.Range(-h, h)};
}

void FlatLateWave::Kill(size_t i) {
  Monster& m = monsters_[i];
  ++deaths_;
  for (int k = 0; k < L::kDropsPerDeath; ++k) {
    const float angle = random_.Range(0.f, 2.f * engine::math::kPi);
    // The root moves landings outwards, so that they don't crowd the middle: a Value() of 0.25
    // with 30 gives 15, not 7.5.
    const float r = std::sqrt(random_.Value()) * static_cast<float>(random_.Range(20, 40));
    drops_.push_back({m.position, m.position + Vec2{std::cos(angle), std::sin(angle)} * r, true, 10.f, -1, 500.f});
  }
  // Comes last, because the drops need the old position. The grid still lists this slot in its old
  // cell until the next Build(), so a search after a kill has to check `birth`.
  m = {RandomPoint(), RandomPoint(), L::kMonsterHealthInWave, L::kBirthSeconds};
}

int FlatLateWave::Frame() {
  constexpr float dt = L::kFrame;
  int touching = 0;

  // Walks.
  const float gunnerStep = L::kGunnerSpeed * dt;
  for (Gunner& g : gunners_) {
    Vec2 to = g.target - g.position;
    if (to.SqrMagnitude() < gunnerStep * gunnerStep) {
      g.target = RandomPoint();
      to = g.target - g.position;
    }
    g.position += to.Normalized() * gunnerStep;
  }
  for (Monster& m : monsters_) {
    // A waiting monster does not walk, but in the frame its time runs out it already enters the
    // grid below.
    if (m.birth > 0.f) {
      m.birth -= dt;
      continue;
    }
    Vec2 to = m.target - m.position;
    if (to.SqrMagnitude() < 100.f) {
      m.target = RandomPoint();
      to = m.target - m.position;
    }
    m.position += to.Normalized() * (L::kMonsterSpeed * dt);
  }
  // Built after the walks and used until the end of the frame: nothing below moves a gunner or a
  // living monster.
  monsterGrid_.Build(monsters_.size(), [this](size_t i, Vec2& p) {
    p = monsters_[i].position;
    return monsters_[i].birth <= 0.f;
  });
  gunnerGrid_.Build(gunners_.size(), [this](size_t i, Vec2& p) {
    p = gunners_[i].position;
    return true;
  });

  // Weapons aim at the nearest monster in their reach every step and fire when cooled down and the
  // monster is in range.
  const float shotRange = static_cast<float>(L::kWeaponRange + 50);
  const float aimReach = static_cast<float>(L::kWeaponRange + 200) + L::kMonsterRadius;
  for (Weapon& w : weapons_) {
    const Vec2 at = gunners_[static_cast<size_t>(w.gunner)].position + w.offset;
    float bestDistance = 0.f;
    const int best = Nearest(monsterGrid_, at, aimReach, [&](size_t i) { return Vec2::Distance(monsters_[i].position, at); });
    if (best >= 0) bestDistance = Vec2::Distance(monsters_[static_cast<size_t>(best)].position, at);
    // Counted in sixtieths of a second. It stops at 0, so a weapon with no target in range stays
    // ready and fires in the first step that brings one.
    w.cooldown = std::max(w.cooldown - 60.f * dt, 0.f);
    if (best < 0 || bestDistance > shotRange || w.cooldown > 0.f) continue;
    w.cooldown = static_cast<float>(L::kAttackTicks);
    ++attacks_;
    const Vec2 aim = (monsters_[static_cast<size_t>(best)].position - at).Normalized();
    for (int s = 0; s < L::kShotsPerAttack; ++s) {
      const float spread = random_.Range(-0.1f, 0.1f);
      const Vec2 dir{aim.x * std::cos(spread) - aim.y * std::sin(spread), aim.x * std::sin(spread) + aim.y * std::cos(spread)};
      shots_.push_back({at, dir * L::kShotSpeed, at});
    }
  }

  // Shots move, retire past their range, and hit the first monster they touch.
  const float hitReach = L::kShotRadius + L::kMonsterRadius;
  const float flight = static_cast<float>(L::kWeaponRange + 100);
  // Backwards, so that the last shot, moved into a freed slot, has already had its turn. Shots
  // fired above make their first move here in the same frame.
  for (size_t s = shots_.size(); s-- > 0;) {
    Shot& shot = shots_[s];
    shot.position += shot.velocity * dt;
    bool retired = (shot.position - shot.start).SqrMagnitude() > flight * flight;
    if (!retired) {
      retired = Search(monsterGrid_, shot.position, hitReach, [&](size_t i) {
        Monster& m = monsters_[i];
        // A monster killed by an earlier shot of this frame is still listed, with its birth time
        // set, and must not be hit again.
        if (m.birth > 0.f || (m.position - shot.position).SqrMagnitude() > hitReach * hitReach) return false;
        ++touching;
        m.health -= L::kShotDamage;
        if (m.health <= 0) Kill(i);
        return true;
      });
    }
    if (retired) {
      shot = shots_.back();
      shots_.pop_back();
    }
  }

  // The monsters fire in turns; their shots fly their time, touching the gunners' bodies and
  // pickup reach.
  ++frame_;
  // Picks each k for which k + frame_ divides by kEnemyShotTicks, so a slot has its turn once in
  // that many frames. Were it 4, frame 1 would take 3, 7, 11 and frame 4 would take 0, 4, 8.
  for (size_t k = (L::kEnemyShotTicks - frame_ % L::kEnemyShotTicks) % L::kEnemyShotTicks; k < monsters_.size();
       k += L::kEnemyShotTicks) {
    const Monster& m = monsters_[k];
    if (m.birth > 0.f) continue;
    const Vec2 to = gunners_[k % gunners_.size()].position - m.position;
    const float length = to.Magnitude();
    const Vec2 direction = length > 0.f ? to / length : Vec2{1.f, 0.f};
    monsterShots_.push_back({m.position, direction * L::kEnemyShotSpeed, frame_ + L::kEnemyShotFrames});
  }
  const float shotTouch = L::kEnemyShotRadius + L::kMagnetRadius;
  for (size_t s = monsterShots_.size(); s-- > 0;) {
    MonsterShot& shot = monsterShots_[s];
    // Checked before the move, so a shot makes exactly kEnemyShotFrames moves, the first in the
    // frame it was fired.
    if (shot.until <= frame_) {
      shot = monsterShots_.back();
      monsterShots_.pop_back();
      continue;
    }
    shot.position += shot.velocity * dt;
    // Returning false keeps the search going: the shot is not used up, and one gunner can add two
    // contacts, one for the reach and one for the body.
    Search(gunnerGrid_, shot.position, shotTouch, [&](size_t g) {
      const float d = (gunners_[g].position - shot.position).SqrMagnitude();
      touching += d <= shotTouch * shotTouch;
      touching += d <= (L::kEnemyShotRadius + L::kBodyRadius) * (L::kEnemyShotRadius + L::kBodyRadius);
      return false;
    });
  }

  // Drops slide, settle, fly to a gunner that comes within reach, and are picked on touching it.
  const float drawReach = L::kMagnetRadius + L::kDropRadius;
  const float pickReach = L::kBodyRadius + L::kDropRadius;
  for (size_t d = drops_.size(); d-- > 0;) {
    Drop& drop = drops_[d];
    if (drop.sliding) {
      // Each frame covers dt * 5 of what is left: at 1/60 s a drop 30 away goes to 27.5, 25.2,
      // 23.1, 21.2 and 19.4, then settles.
      if ((drop.position - drop.landing).SqrMagnitude() > 400.f) {  // the game stops sliding within 20
        drop.position = Vec2::Lerp(drop.position, drop.landing, dt * 5.f);
        continue;
      }
      drop.sliding = false;
    }
    if (drop.delay > 0.f) {
      drop.delay -= 60.f * dt;
      continue;
    }
    // The first gunner found keeps the drop, even if another comes nearer later.
    if (drop.collector < 0) {
      Search(gunnerGrid_, drop.position, drawReach, [&](size_t g) {
        if ((gunners_[g].position - drop.position).SqrMagnitude() > drawReach * drawReach) return false;
        drop.collector = static_cast<int>(g);
        return true;
      });
      if (drop.collector < 0) continue;
    }
    const Vec2 to = gunners_[static_cast<size_t>(drop.collector)].position;
    drop.position = Vec2::MoveTowards(drop.position, to, dt * drop.speed);
    drop.speed += 20.f;
    if ((to - drop.position).SqrMagnitude() <= pickReach * pickReach) {
      ++pickups_;
      // While fewer drops lie about than at the start, a new one at a random point takes the picked
      // one's place, as in the arena.
      if (drops_.size() > static_cast<size_t>(load_.drops)) {
        // With a load of 100, a pick at 101 drops leaves 100 and a pick at 100 refills the slot,
        // so the count never falls below the load's.
        drop = drops_.back();
        drops_.pop_back();
        continue;
      }
      const Vec2 p = RandomPoint();
      const float angle = random_.Range(0.f, 2.f * engine::math::kPi);
      const float r = std::sqrt(random_.Value()) * static_cast<float>(random_.Range(20, 40));
      drop = {p, p + Vec2{std::cos(angle), std::sin(angle)} * r, true, 10.f, -1, 500.f};
    }
  }

  // The monsters' contact circles against the gunners.
  const float contactReach = L::kMonsterRadius + L::kBodyRadius;
  for (const Monster& m : monsters_) {
    if (m.birth > 0.f) continue;
    Search(gunnerGrid_, m.position, contactReach, [&](size_t g) {
      if ((gunners_[g].position - m.position).SqrMagnitude() <= contactReach * contactReach) ++touching;
      return false;
    });
  }
  return touching;
}

}  // namespace bench
