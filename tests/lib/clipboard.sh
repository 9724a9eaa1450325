# Reading what a window shows through the clipboard, for scripts that drive it
# with xdotool; sourced. Needs: xdotool, xclip.

# copy_focused: copies the text of the focused field and prints it once the
# clipboard holds it (empty after ten seconds without). The copy is asked for
# again every two seconds: under Wine 10 on a busy machine one now and then
# never reaches the X clipboard.
copy_focused() {
  # Emptied first; xclip keeps no hold on the output being read.
  xclip -selection clipboard -i </dev/null >/dev/null 2>&1
  local text="" try
  for try in $(seq 0 199); do
    [ $((try % 40)) -eq 0 ] && xdotool key --clearmodifiers ctrl+a ctrl+c
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$text" ] && break
    sleep 0.05
  done
  printf '%s' "$text"
}
