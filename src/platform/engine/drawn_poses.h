// SPDX-License-Identifier: MIT
#pragma once
// Where moving objects are drawn. The fixed steps move bodies, and what is placed with them
// (a chase camera), 50 times a second; a display shows more frames than that, so each drawn
// frame shows them between their last two stepped poses, as far along as the clock has run
// past the last step. Only the picture reads these poses: game code, physics and the world's
// hash read the transforms, which stay as the steps left them.
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/math.h"

namespace tr {

class GameObject;
class Transform;

// A place and a heading in the world, without scale.
struct Pose {
  Vec3 position{0.f};
  Quat rotation{1.f, 0.f, 0.f, 0.f};
  bool operator==(const Pose&) const = default;
};

class DrawnPoses {
 public:
  // Moves where an object is drawn once its blended pose is known: a camera kept out of walls,
  // a shake. Runs once a drawn frame, after every object's blend.
  class Adjuster {
   public:
    virtual ~Adjuster() = default;
    virtual void adjustDrawnPose(const DrawnPoses& poses, Pose& pose) = 0;
  };

  // A pose step to step farther than this is a placement, not motion: drawn there at once.
  static constexpr float kJumpMetres = 5.f;
  static constexpr float kJumpRadians = 1.f;

  // An object the fixed steps move. Counted: each follow is undone by one unfollow. An adjuster
  // given here changes its drawn pose every frame until that holder unfollows.
  void follow(GameObject& object, Adjuster* adjuster = nullptr);
  void unfollow(const GameObject& object, const Adjuster* adjuster = nullptr);
  // Drawn where the next step leaves it, with no sweep from where it was (a teleport).
  void snap(const GameObject& object);
  // An object that game code places each frame relative to `leader` (a marker over a car): drawn
  // moved as the leader is, so the two keep together. Holds until either is destroyed.
  void carry(GameObject& follower, GameObject& leader);

  // The engine's calls: after every fixed step, and once a drawn frame with the share of a
  // step (0 to 1) that the clock has run past the last one.
  void afterStep();
  void prepare(float stepFraction);

  // As drawn in the frame last prepared: the object's world pose, and its local-to-world matrix
  // (scale included). What nothing moves reads its transform.
  Pose pose(const GameObject& object) const;
  glm::mat4 matrix(const Transform& transform) const;
  // Every followed or carried object this frame, sorted by address, with where it is drawn; the
  // correction is the identity for one drawn where its transform stands.
  struct Moved {
    const GameObject* object;
    ObjectRef alive;  // reads absent once the object is gone (a draw after the frame's end)
    Pose drawn;
    Pose correction;  // drawn = correction ∘ transform, for the object and what hangs below it
  };
  const std::vector<Moved>& moved() const { return moved_; }

  static Pose worldPose(const Transform& transform);
  static Pose blend(const Pose& from, const Pose& to, float t);

 private:
  struct Followed {
    ObjectRef object;
    int holders = 0;
    Adjuster* adjuster = nullptr;
    Pose previous, current;
    bool known = false;  // stepped or seen at least once
    bool snap = false;
  };
  struct Carried {
    ObjectRef follower, leader;
  };
  Followed* find(const GameObject& object);
  // The correction of the nearest moved object at or above `object`; nullptr when none.
  const Moved* anchor(const GameObject& object) const;
  void setMoved(GameObject& object, const Pose& drawn, const Pose& correction);

  std::vector<Followed> followed_;
  std::vector<Carried> carried_;
  std::vector<Moved> moved_;
};

}  // namespace tr
