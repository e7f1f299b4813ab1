# GoogleTest built from Debian's source package (libgtest-dev keeps it in /usr/src/googletest),
# for a build whose target no installed GoogleTest fits: Windows, and Linux on another processor.
# Sets GTest_FOUND and, when found, the target GTest::gtest_main.
set(GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (libgtest-dev)")
if(EXISTS ${GOOGLETEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(GTest_FOUND TRUE)
else()
  set(GTest_FOUND FALSE)
endif()
