#pragma once
// The run's pieces told about each other. The run service, the wave panel, the map with its
// portal, the player and the shop call one another through their links; Connect sets the
// class-wide ones once and the run service's own when its object is made.
class MainService;

class RunLinks {
 public:
  // The links of the wave panel, the map, the portal, the player and the shop (once per process).
  static void ConnectShared();
  // The run service's links to the run controller, the panel, the map, the shop and the player.
  static void Connect(MainService& service);

 private:
  static void ConnectShopPopups();
};
