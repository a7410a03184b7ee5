#include "track/roll_stone.h"

#include "platform/log.h"
#include "run_state/local_storage.h"
#include "run_state/run_state.h"
#include "track/arrival.h"

namespace {

tr::GameObject* childOf(tr::GameObject* o, int index) {
  return o && index >= 0 ? o->child(static_cast<std::size_t>(index)) : nullptr;
}

tr::GameObject* first(const std::vector<tr::ObjectRef>& list) {
  return list.empty() ? nullptr : list.front().get();
}

void missing(const char* what) {
  tr::log::error(std::string("RollStone: ") + what + "; that hazard stays idle");
}

}  // namespace

bool RollStone::arms(const std::string& probability, tr::Random& random) {
  if (probability == "0") return false;
  if (probability == "0.5") return random.range(0, 2) == 1;
  return true;
}

void RollStone::start() {
  // The level's row says which surprise it hides.
  const std::string& hazard = runState().level.hazard;
  if (std::string s = LocalStorage::getMountainProb(); !s.empty()) stoneprobabilityfromserver_ = s;
  if (std::string s = LocalStorage::getCityProb(); !s.empty()) treeprobabilityfromserver_ = s;
  if (std::string s = LocalStorage::getCountryProb(); !s.empty()) busprobabilityfromserver_ = s;
  tr::Random& random = engine().random();
  if (hazard == "stone") {
    rollingstoneprobalility_ = stoneprobabilityfromserver_;
    if (arms(rollingstoneprobalility_, random)) armStone();
  }
  if (hazard == "tree") {
    fallingtreeprobability_ = treeprobabilityfromserver_;
    if (arms(fallingtreeprobability_, random)) armTree();
  }
  if (hazard == "bus") {
    buscollideprobability_ = busprobabilityfromserver_;
    if (arms(buscollideprobability_, random)) armBus();
  }
}

void RollStone::armStone() {
  randomno_ = engine().random().range(0, 3);
  tr::GameObject* volume = childOf(childOf(surprizeTriggerPosition.get(), levelindex_), 0);
  tr::GameObject* stone = childOf(first(surprizeStones), 0);
  if (!volume || !stone) {
    missing("the level has no stone or no \"Roll\" volume");
    return;
  }
  volume->setActive(true);
  rollingstone = stone;
  stoneArmed_ = true;
}

void RollStone::armTree() {
  randomno_ = engine().random().range(0, 3);
  tr::GameObject* volume =
      childOf(childOf(surprizeTriggerPositionTree.get(), levelindex_), randomno_);
  tr::GameObject* tree = childOf(childOf(first(surprizeTree), randomno_), 0);
  if (!volume || !tree) {
    missing("the level has fewer than three tree spots with a \"fall\" volume each");
    return;
  }
  volume->setActive(true);
  rollingtree = tree;
  treeArmed_ = true;
}

void RollStone::armBus() {
  randomno_ = engine().random().range(0, 3);
  tr::GameObject* volume = childOf(childOf(surprizeTriggerPositionBus.get(), levelindex_), 0);
  if (!rollingBus || !busdestPoint || !volume) {
    missing("the level has no bus, no bus destination or no \"Bus\" volume");
    return;
  }
  rollingBus->setActive(true);
  volume->setActive(true);
  busArmed_ = true;
}

void RollStone::onTriggerEnter(tr::Collider& other) {
  tr::GameObject& o = other.gameObject();
  if (o.compareTag("Roll")) {
    tr::GameObject* s = rollingstone.get();
    if (tr::Rigidbody* rb = s ? s->getComponent<tr::Rigidbody>() : nullptr) rb->setKinematic(false);
  }
  if (o.compareTag("fall") && !startfallingtree_ && rollingtree) {
    startRoutine(RotateImage(rollingtree));
    startfallingtree_ = true;
  }
  if (o.compareTag("Bus")) buscollisionStart_ = true;
  if (o.compareTag("CarCollision1")) busCollided_ = true;
}

void RollStone::update() {
  if (!buscollisionStart_ || busCollided_) return;
  tr::GameObject* bus = rollingBus.get();
  tr::GameObject* dest = busdestPoint.get();
  if (!bus || !dest || !bus->activeSelf()) return;
  tr::Transform& t = bus->transform();
  const tr::Vec3 goal = dest->transform().position();
  t.setPosition(tr::math::moveTowards(t.position(), goal, bus_speed_ * engine().time().deltaTime));
  if (track::sameCell(t.position(), goal)) bus->setActive(false);
}

tr::Routine RollStone::RotateImage(tr::ObjectRef tree) {
  // The pose is the spot's own: a spot may stand beside a road running in any direction.
  const tr::Quat fallen = tr::math::fromEuler(kFallenTree);
  while (y_ < kTreeFallFrames) {
    tr::GameObject* o = tree.get();
    if (!o) co_return;
    // The factor grows with the time since start: a long session swings the tree over faster.
    const float factor = 0.01f * static_cast<float>(engine().time().time);
    o->transform().setLocalRotation(
        tr::math::slerp(o->transform().localRotation(), fallen, tr::math::clamp01(factor)));
    y_ += 1.f;
    co_await tr::next_frame();
  }
  if (tr::GameObject* o = tree.get()) o->transform().setLocalRotation(fallen);
  runState().isTreeCompletelyfall = true;
}
