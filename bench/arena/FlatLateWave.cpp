#include "bench/arena/FlatLateWave.h"

#include <algorithm>
#include <cmath>

namespace bench {

using engine::Vec2;
using L = LateWaveLoad;

void FlatLateWave::Grid::Resize(float half, size_t capacity) {
  origin = -half;
  cells = static_cast<int>(2.f * half / cell) + 1;
  start.assign(static_cast<size_t>(cells * cells + 1), 0);
  fill.resize(start.size());
  sorted.resize(capacity);
  cellOf.resize(capacity);
}

int FlatLateWave::Grid::CellX(float v) const { return std::clamp(static_cast<int>((v - origin) / cell), 0, cells - 1); }

// Sorts the items that `position` gives a place (it returns false for the others) into cells.
template <typename Position>
void FlatLateWave::Grid::Build(size_t count, Position&& position) {
  std::fill(start.begin(), start.end(), 0);
  for (size_t i = 0; i < count; ++i) {
    Vec2 p;
    cellOf[i] = position(i, p) ? CellX(p.y) * cells + CellX(p.x) : -1;
    if (cellOf[i] >= 0) ++start[static_cast<size_t>(cellOf[i]) + 1];
  }
  for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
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
    const int end = g.start[row + static_cast<size_t>(x1) + 1];
    for (int k = g.start[row + static_cast<size_t>(x0)]; k < end; ++k)
      if (visit(static_cast<size_t>(g.sorted[static_cast<size_t>(k)]))) return true;
  }
  return false;
}
}  // namespace

FlatLateWave::FlatLateWave(const LateWaveLoad& load) : load_(load), random_(7) {
  for (int i = 0; i < load.monsters; ++i) monsters_.push_back({RandomPoint(), RandomPoint(), L::kMonsterHealth, 0.f});
  for (int g = 0; g < load.gunners; ++g) {
    gunners_.push_back({RandomPoint(), RandomPoint()});
    for (int w = 0; w < L::kWeaponsPerGunner; ++w) {
      const float angle = static_cast<float>(w) * 2.f * engine::math::kPi / L::kWeaponsPerGunner;
      weapons_.push_back({g, Vec2{std::cos(angle), std::sin(angle)} * 30.f, static_cast<float>(w)});
    }
  }
  for (int i = 0; i < load.drops; ++i) {
    const Vec2 p = RandomPoint();
    drops_.push_back({p, p + Vec2{random_.Range(-30.f, 30.f), random_.Range(-30.f, 30.f)}, true, 10.f, -1, 500.f});
  }
  // Room for the peaks, reserved once: shots and drops come and go.
  shots_.reserve(static_cast<size_t>(load.gunners * L::kWeaponsPerGunner * L::kShotsPerAttack * 8 + 64));
  drops_.reserve(static_cast<size_t>(load.monsters * 4 + load.drops));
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
  const float angle = random_.Range(0.f, 2.f * engine::math::kPi);
  const float r = std::sqrt(random_.Value()) * static_cast<float>(random_.Range(20, 40));
  drops_.push_back({m.position, m.position + Vec2{std::cos(angle), std::sin(angle)} * r, true, 10.f, -1, 500.f});
  m = {RandomPoint(), RandomPoint(), L::kMonsterHealth, L::kBirthSeconds};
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
  monsterGrid_.Build(monsters_.size(), [this](size_t i, Vec2& p) {
    p = monsters_[i].position;
    return monsters_[i].birth <= 0.f;
  });
  gunnerGrid_.Build(gunners_.size(), [this](size_t i, Vec2& p) {
    p = gunners_[i].position;
    return true;
  });

  // Weapons aim at the nearest monster in range every step and fire when cooled down.
  const float shotRange = static_cast<float>(L::kWeaponRange + 50);
  for (Weapon& w : weapons_) {
    const Vec2 at = gunners_[static_cast<size_t>(w.gunner)].position + w.offset;
    int best = -1;
    float bestSqr = shotRange * shotRange;
    Search(monsterGrid_, at, shotRange, [&](size_t i) {
      const float d = (monsters_[i].position - at).SqrMagnitude();
      if (d <= bestSqr) {
        bestSqr = d;
        best = static_cast<int>(i);
      }
      return false;
    });
    w.cooldown = std::max(w.cooldown - 60.f * dt, 0.f);
    if (best < 0 || w.cooldown > 0.f) continue;
    w.cooldown = static_cast<float>(L::kAttackTicks);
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
  for (size_t s = shots_.size(); s-- > 0;) {
    Shot& shot = shots_[s];
    shot.position += shot.velocity * dt;
    bool retired = (shot.position - shot.start).SqrMagnitude() > flight * flight;
    if (!retired) {
      retired = Search(monsterGrid_, shot.position, hitReach, [&](size_t i) {
        Monster& m = monsters_[i];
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

  // Drops slide, settle, fly to a gunner that comes within reach, and are picked on touching it.
  const float drawReach = L::kMagnetRadius + L::kDropRadius;
  const float pickReach = L::kBodyRadius + L::kDropRadius;
  for (size_t d = drops_.size(); d-- > 0;) {
    Drop& drop = drops_[d];
    if (drop.sliding) {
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
      drop = drops_.back();
      drops_.pop_back();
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
