# Runs in CPack's staging folder before the package is made, and strips what
# CPACK_STRIP_FILES leaves alone, the way Debian's own packaging does: debug
# information from static libraries, and the compiler's .comment notes.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(file IN LISTS archives programs)
  execute_process(COMMAND strip --strip-debug --remove-section=.comment --remove-section=.note
                          --enable-deterministic-archives "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
