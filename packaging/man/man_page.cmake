# Converts a manual page from scdoc's source format into roff:
#   cmake -DSCDOC=... -DSOURCE=page.scd -DOUTPUT=page.1 [-DLANGUAGE=ja] -P man_page.cmake
# groff breaks a line of Japanese text only between characters that its
# ja.tmac puts in classes, and man loads no such file by itself: a Japanese
# page sources it before its header, which scdoc's format has no way to say.
# Its lines are not adjusted to both margins (groff_man's AD string): a line
# of Japanese often has no space to widen, and groff would warn of each one.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_VARIABLE roff
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
if(LANGUAGE STREQUAL "ja")
  string(REPLACE "\n.TH " "\n.mso ja.tmac\n.ds AD l\n.TH " roff "${roff}")
endif()
file(WRITE ${OUTPUT} "${roff}")
