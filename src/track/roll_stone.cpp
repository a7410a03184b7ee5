#include "track/roll_stone.h"

bool RollStone::isTreeCompletelyfall = false;

void RollStone::registerClassFields() {
  tr::ClassFields::add("RollStone::isTreeCompletelyfall", isTreeCompletelyfall);
}
