# omnivel-full: the program, byte for byte, followed by a zip archive of the manual and the
# built-in picture sets. The program never reads the block; a zip read from the end of a file
# (unzip, any archive tool) finds it behind the executable.
#   cmake -DPROGRAM=omnivel -DMANUAL=DIR -DPICTURE_SETS=DIR -DSTAGE=DIR -DZIP=zip -DOUTPUT=FILE
#         -P AppendBlock.cmake
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/omnivel")
file(COPY "${MANUAL}/" DESTINATION "${STAGE}/omnivel/manual")
file(COPY "${PICTURE_SETS}/rooms" "${PICTURE_SETS}/devices" DESTINATION "${STAGE}/omnivel/pictures")

set(block "${STAGE}/block.zip")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${block}" --format=zip omnivel
                WORKING_DIRECTORY "${STAGE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not pack the documents of omnivel-full")
endif()

set(joined "${OUTPUT}.part")
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${PROGRAM}" "${block}" OUTPUT_FILE "${joined}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not join the program and its documents")
endif()
# The archive's offsets count from its own start; zip -A makes them count from the file's, so
# every reader finds the entries, not only the lenient ones. The program's bytes stay as they are.
execute_process(COMMAND "${ZIP}" -q -A "${joined}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "zip -A could not adjust the block of omnivel-full")
endif()
file(CHMOD "${joined}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                   WORLD_READ WORLD_EXECUTE)
file(RENAME "${joined}" "${OUTPUT}")
