# Reading what a window shows through the clipboard, for scripts that drive it
# with xdotool; sourced. Needs: xdotool, xclip.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# copy_focused: copies the text of the focused field and prints it once the
# clipboard holds it (empty after ten seconds without). The copy is asked for
# again every two seconds: under Wine 10 on a busy machine one now and then
# never reaches the X clipboard.
copy_focused() {
  # Emptied first; xclip keeps no hold on the output being read.
  xclip -selection clipboard -i </dev/null >/dev/null 2>&1
  copied_text="" copy_tries=0
  wait_until 10 copy_arrived || true
  printf '%s' "$copied_text"
}
# Asks for the copy on every 40th try, about every two seconds.
copy_arrived() {
  [ $((copy_tries++ % 40)) -eq 0 ] && xdotool key --clearmodifiers ctrl+a ctrl+c
  copied_text=$(xclip -o -selection clipboard 2>/dev/null || true)
  [ -n "$copied_text" ]
}
