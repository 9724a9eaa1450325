# The share of mid-tone pixels among a picture's inked ones, from ImageMagick's
# grey text enumeration (convert PICTURE -colorspace Gray -depth 8 txt:-):
# a pixel is inked where it lies more than a tenth of the way from the
# background (the most common grey) to the darkest, and mid-tone where it also
# lies less than nine tenths of the way. Text drawn at the screen's scale has
# a solid core; text drawn small and scaled up is nearly all edge.
$1 ~ /^[0-9]+,[0-9]+:$/ {
  grey = substr($2, 2) + 0
  count[grey]++
  greys[NR] = grey
}
END {
  for (grey in count) if (count[grey] > count[background] || background == "") background = grey
  darkest = background
  for (grey in count) if (grey + 0 < darkest + 0) darkest = grey
  range = background - darkest
  if (range <= 0) { print "none"; exit }
  for (i in greys) {
    depth = (background - greys[i]) / range
    if (depth > 0.1) { inked++; if (depth < 0.9) mid++ }
  }
  printf "%.2f\n", mid / inked
}
