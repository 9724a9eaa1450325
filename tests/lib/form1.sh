# The window's description and the failure texts as the build exported them
# (form1_export shell, form1.sh in the build folder, named by DECAY_FORM1),
# for scripts that drive the window; sourced. Sets DECAY_TITLE, the controls'
# texts and places (DECAY_TEXT1_0_CX, ...) and the failure texts
# (DECAY_FAILURE_DIVISION_BY_ZERO, ...).
source "${DECAY_FORM1:?should name form1.sh in the build folder}"

# The title as an extended regular expression, and as xdotool's search
# pattern, which matches it whole.
title_regex() { sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$DECAY_TITLE"; }
title_pattern() { printf '^%s$' "$(title_regex)"; }
