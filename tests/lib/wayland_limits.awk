# The size limits in force on a Wayland client's toplevel, from libwayland's
# log of its protocol: set_min_size and set_max_size take effect with the
# window surface's next commit, so a limit sent after the surface's last
# commit is not in force yet; another surface's commit applies nothing.
# Prints "set_min_size(W, H) set_max_size(W, H)".
/-> xdg_wm_base[@#][0-9]*\.get_xdg_surface\(/ {
  match($0, /wl_surface[@#][0-9]+/)
  surface = substr($0, RSTART + 11, RLENGTH - 11)
}
/-> xdg_toplevel[@#][0-9]*\.set_m(in|ax)_size\(/ {
  match($0, /set_m(in|ax)_size\([0-9, ]*\)/)
  pending[substr($0, RSTART, 12)] = substr($0, RSTART, RLENGTH)
}
/-> wl_surface[@#][0-9]*\.commit\(\)/ {
  match($0, /wl_surface[@#][0-9]+/)
  if (substr($0, RSTART + 11, RLENGTH - 11) == surface) {
    for (k in pending) held[k] = pending[k]
    split("", pending)
  }
}
END { print held["set_min_size"] " " held["set_max_size"] }
