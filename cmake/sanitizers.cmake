# A build of every target of ours under ThreadSanitizer, for scripts/tsan-tests.
# It belongs in a tree of its own: its objects cannot be linked with the
# normal build's, and it runs several times slower.
option(MDK_SANITIZE_THREAD "Build with ThreadSanitizer (-fsanitize=thread)" OFF)

if(MDK_SANITIZE_THREAD)
  # -O1 keeps the instrumented suites fast enough to run in CI, while the
  # reports still name the right lines; the frame pointers give whole stacks
  # for the previous access of a race.
  add_compile_options(-fsanitize=thread -O1 -g -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Every program of this build starts its child processes, and takes GLib's
  # locks, in ways that the sanitizer can follow; each file says why.
  add_library(mdk_tsan_support OBJECT
    ${PROJECT_SOURCE_DIR}/tests/support/tsan/vfork_as_fork.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/tsan/glib_locks.cpp)
  set_target_properties(mdk_tsan_support PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_compile_options(mdk_tsan_support PRIVATE -Wall -Wextra)
  # Into the programs and the module; the static layers need no copy.
  link_libraries($<$<NOT:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>>:mdk_tsan_support>)
endif()
