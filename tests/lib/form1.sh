# The window's description and the failure texts as the build exported them
# (form1_export shell, form1.sh in the build folder, named by DECAY_FORM1),
# for scripts that drive the window; sourced. Sets DECAY_TITLE, the controls'
# texts and places (DECAY_TEXT1_0_CX, ...) and the failure texts
# (DECAY_FAILURE_DIVISION_BY_ZERO, ...), and labels and command1/command2
# for the captions.
source "${DECAY_FORM1:?should name form1.sh in the build folder}"

# regex_quoted TEXT: an extended regular expression that matches TEXT as it
# stands. The title as one, and as xdotool's search pattern, which matches it
# whole.
regex_quoted() { printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g'; }
title_regex() { regex_quoted "$DECAY_TITLE"; }
title_pattern() { printf '^%s$' "$(title_regex)"; }
# The captions, from the top, and the buttons', as the description gives them.
labels=("$DECAY_LABEL1_0_TEXT" "$DECAY_LABEL1_1_TEXT" "$DECAY_LABEL1_2_TEXT")
command1=$DECAY_COMMAND1_TEXT command2=$DECAY_COMMAND2_TEXT
