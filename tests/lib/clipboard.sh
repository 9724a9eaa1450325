# Reading what a window shows through the clipboard, for scripts that drive it
# with xdotool; sourced. Needs: xdotool, xclip.

# copy_focused: copies the text of the focused field and prints it once the
# clipboard holds it (empty after ten seconds without: on a busy machine
# Wine's clipboard may take several to answer).
copy_focused() {
  # Emptied first; xclip keeps no hold on the output being read.
  xclip -selection clipboard -i </dev/null >/dev/null 2>&1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  local text=""
  for _ in $(seq 200); do
    text=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ -n "$text" ] && break
    sleep 0.05
  done
  printf '%s' "$text"
}
