// SPDX-License-Identifier: MIT
#pragma once
// A fingerprint of everything a frame would draw: the visible objects' transforms, meshes,
// materials and cameras, the UI's rects, images and texts, the keyboard focus and the screen.
// Two frames with the same fingerprint draw the same picture, so a still screen need not be
// drawn again.
#include <cstdint>
#include <vector>

namespace tr {

class Component;
class Engine;
class GameObject;

// Taken once a frame by a window. Which objects and parts it reads is listed again only once
// the live tree changed: a still frame reads their values from a flat list, without walking the
// tree or asking each component what it is.
class PictureSignature {
 public:
  std::uint64_t of(Engine& engine);

 private:
  enum class Kind : std::uint8_t { Mesh, Camera, Rect, Image, Text, Canvas, Other };
  struct Part {
    Kind kind;
    const Component* component;
  };
  struct Object {
    const GameObject* object;
    std::uint32_t firstPart, parts;
  };
  void list(Engine& engine);

  std::uint64_t version_ = 0;  // the live version listed
  std::vector<Object> objects_;
  std::vector<Part> parts_;
};

// The same, once, with nothing kept.
std::uint64_t pictureSignature(Engine& engine);

}  // namespace tr
