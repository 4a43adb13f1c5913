#pragma once

// The fixed address of a wireless camera's own access point: its RTSP
// server, its HTTP API and the subnet it hands the PC all hang on it.
namespace pavo::app {

inline constexpr char kWirelessCameraAddress[] = "192.168.10.1";

} // namespace pavo::app
