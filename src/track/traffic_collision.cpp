#include "track/traffic_collision.h"

bool TrafficCollision::istrafficCarCollide = false;

void TrafficCollision::registerClassFields() {
  tr::ClassFields::add("TrafficCollision::istrafficCarCollide", istrafficCarCollide);
}
