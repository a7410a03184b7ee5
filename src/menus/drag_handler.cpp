#include "menus/drag_handler.h"

bool DragHandler::swipeup = false;
bool DragHandler::swipedown = false;

void DragHandler::registerClassFields() {
  tr::ClassFields::add("DragHandler::swipeup", swipeup);
  tr::ClassFields::add("DragHandler::swipedown", swipedown);
}
