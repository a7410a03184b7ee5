// SPDX-License-Identifier: MIT
#pragma once
// What the free-ride screen offers the adverts: the ride waiting for a rewarded video is opened
// once the video pays. The screen implements it; the adverts find it on the screen object the
// screen handed them, without the screen's own header.
class FreeRideReward {
 public:
  virtual ~FreeRideReward() = default;
  virtual void successfreeTrialbtn() = 0;
};
