# Runs in CPack's staging folder (one subfolder a component) before the
# packages are made, and strips what CPACK_STRIP_FILES leaves alone, the way
# Debian's own packaging does: debug information from static libraries, and
# the compiler's .comment notes from everything. Links (the .so link, the
# SONAME link) are left as they are.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "(/bin/[^/]+|\\.a|\\.so|\\.so\\.[0-9.]+)$")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  execute_process(COMMAND strip --strip-debug --remove-section=.comment --remove-section=.note
                          --enable-deterministic-archives "${file}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
