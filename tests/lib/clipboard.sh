# Reading what a window shows through the clipboard, for scripts that drive it
# with xdotool; sourced. Needs: xdotool, xclip.

source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# copy_focused: copies the text of the focused field and prints it once the
# clipboard holds it (empty after 10 s without).
copy_focused() {
  # Emptied first; xclip keeps no hold on the output being read.
  xclip -selection clipboard -i </dev/null >/dev/null 2>&1
  xdotool key --clearmodifiers ctrl+a ctrl+c
  copied=""
  clipboard_filled() { copied=$(xclip -o -selection clipboard 2>/dev/null || true); [ -n "$copied" ]; }
  wait_until 10 clipboard_filled || true
  printf '%s' "$copied"
}
