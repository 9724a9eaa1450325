#pragma once

// The title bar that the program draws itself where the desktop draws no
// frame (native Wayland on weston, say): its height in device-independent
// pixels. Toolkit-free, so that form1_export hands it to the scripts.

namespace decay::own_title_bar {

inline constexpr int kHeight = 24;

}  // namespace decay::own_title_bar
