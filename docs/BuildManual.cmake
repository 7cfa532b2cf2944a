# One language of the manual as a standalone HTML page beside its pictures folder.
#   cmake -DCMARK=cmark -DSOURCE=en.md -DOUTPUT=en.html -DLANGUAGE=en -DTEMPLATE=page.html.in
#         -DMANUALS="en.md;nl.md" -DPICTURES=DIR -P BuildManual.cmake
include("${CMAKE_CURRENT_LIST_DIR}/CheckManual.cmake")
check_manuals("${MANUALS}" "${PICTURES}")

execute_process(COMMAND "${CMARK}" --to html "${SOURCE}"
                OUTPUT_VARIABLE BODY RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmark could not convert ${SOURCE}: ${error}")
endif()
# The page's title is the manual's first heading.
file(STRINGS "${SOURCE}" first_heading REGEX "^# " LIMIT_COUNT 1)
string(REGEX REPLACE "^# +" "" TITLE "${first_heading}")
string(REPLACE "&" "&amp;" TITLE "${TITLE}")
string(REPLACE "<" "&lt;" TITLE "${TITLE}")
set(LANGUAGE "${LANGUAGE}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
