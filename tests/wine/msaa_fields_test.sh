#!/usr/bin/env bash
# What a Windows screen reader reads of each field through MSAA, under Wine:
# every edit's client object is an editable text named by its label, whose
# value is the field's whole text (one field's value 3,000 characters long).
# Wine's MSAA names an edit from the static text created just before it, as
# Windows does: a field created before its label, or a label whose text is
# not the description's, reads wrongly here. Fields are found by their place
# in the window, so that a change of order is not hidden by it.
# Usage: msaa_fields_test.sh WINE-RUN WINE-STATE-DIR DECAY-CALC.EXE MSAA-FIELDS.EXE
# with DECAY_FORM1 naming form1.sh (form1_export shell) at 96 dpi.
# Runs in the Wine session (tests/wine/wine_session.sh), holding its display.
# Needs: wine, wmctrl.
set -euo pipefail
export LC_ALL=C.UTF-8
wine_run=$1
state_dir=$2
program=$3
msaa_fields=$4
DISPLAY=$(cat "$state_dir/display")
export DISPLAY
source "${DECAY_FORM1:?should name form1.sh in the build folder}"
[ "$DECAY_DPI" = 96 ] || { echo "DECAY_FORM1 describes $DECAY_DPI dpi, not 96" >&2; exit 1; }
source "$(dirname "$0")/../lib/checks.sh"
window_class=DecayCalcForm1
role_text=42  # ROLE_SYSTEM_TEXT
work=$(mktemp -d)

"$wine_run" "$program" >/dev/null 2>&1 &
app=$!
stop_app() {
  local window
  window=$(xdotool search --name "^${DECAY_TITLE%%「*}" 2>/dev/null | head -n 1 || true)
  [ -z "$window" ] || wmctrl -i -c "$window" 2>/dev/null || true
  wait_for_exit "$app" 10 || kill "$app" 2>/dev/null || true
  rm -rf "$work"
}
trap stop_app EXIT

# A text for each field, none alike: one of 3,000 characters, one in
# Japanese, one with a space.
long_text=$(printf '1234567890%.0s' $(seq 300))
texts=("$long_text" "５７３０年" "-1 e3")
fields=(0 1 2)
arguments=()
for i in "${fields[@]}"; do
  x_var=DECAY_TEXT1_${i}_X y_var=DECAY_TEXT1_${i}_Y
  arguments+=("${!x_var},${!y_var}=${texts[$i]}")
done
status=0
"$wine_run" "$msaa_fields" "$window_class" "${arguments[@]}" >"$work/fields" 2>/dev/null || status=$?
check "msaa_fields read the window" 0 "$status"
[ "$status" = 0 ] || cat "$work/fields"
tr -d '\r' <"$work/fields" >"$work/fields.txt"

check "MSAA finds one edit for each field" "${#fields[@]}" "$(wc -l <"$work/fields.txt")"
for i in "${fields[@]}"; do
  x_var=DECAY_TEXT1_${i}_X y_var=DECAY_TEXT1_${i}_Y label_var=DECAY_LABEL1_${i}_TEXT
  row=$(awk -F '\t' -v x="${!x_var}" -v y="${!y_var}" '$1 == x && $2 == y' "$work/fields.txt")
  IFS=$'\t' read -r _ _ role name value <<<"$row" || true
  check "Text1($i): role editable text" "$role_text" "${role:-}"
  check "Text1($i): accName is its label's text" "${!label_var}" "${name:-}"
  check "Text1($i): accValue is its whole text (${#texts[$i]} characters)" "${texts[$i]}" \
    "${value:-}"
done

end_checks
