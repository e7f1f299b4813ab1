# The checks of what a release build makes, read off the built files, as CTest tests labelled by
# what they check (`ctest --preset NAME -L LABEL`):
#   hardening  the programs' hardening (readelf and nm; mingw-w64's objdump and nm)
#   install    the install from source and its removal (Linux)
#   deb        the .deb that dpkg-buildpackage makes from this source: its files, control data,
#              programs and lintian (Linux; a fixture builds it)
#   zip        the .zip that cpack packs: its files, CR LF texts and resources (Windows; a
#              fixture packs and unpacks it)
# Only the presets of the release builds ask for them: a Debian package's own build must not
# build a package within it.
option(QUINTREL_ARTEFACT_CHECKS "Add the checks of the built programs and packages to CTest" OFF)
if(NOT QUINTREL_ARTEFACT_CHECKS)
  return()
endif()
enable_testing()
set(checks ${PROJECT_SOURCE_DIR}/tests/artefacts)
if(WIN32)
  foreach(program quintrel quintrel-each)
    add_test(NAME Hardening.${program}.exe
             COMMAND sh ${checks}/windows_hardening.sh $<TARGET_FILE:${program}>
                     ${CMAKE_SYSTEM_PROCESSOR})
    set_tests_properties(Hardening.${program}.exe PROPERTIES LABELS hardening)
  endforeach()
  set(zip quintrel-${PROJECT_VERSION}-win-${CMAKE_SYSTEM_PROCESSOR}.zip)
  add_test(NAME Zip.Pack COMMAND sh ${checks}/zip.sh pack ${PROJECT_BINARY_DIR} ${zip})
  set_tests_properties(Zip.Pack PROPERTIES LABELS zip FIXTURES_SETUP zip)
  foreach(check files texts resources)
    add_test(NAME Zip.${check} COMMAND sh ${checks}/zip.sh ${check} ${PROJECT_BINARY_DIR} ${zip})
    set_tests_properties(Zip.${check} PROPERTIES LABELS zip FIXTURES_REQUIRED zip)
  endforeach()
else()
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(control_flow "AArch64 feature: BTI, PAC")
    set(deb_architecture arm64)
  else()
    set(control_flow "x86 feature: IBT, SHSTK")
    set(deb_architecture amd64)
  endif()
  foreach(program quintrel quintrel-each)
    add_test(NAME Hardening.${program}
             COMMAND sh ${checks}/linux_hardening.sh $<TARGET_FILE:${program}>
                     ${PROJECT_BINARY_DIR}/src ${control_flow})
    set_tests_properties(Hardening.${program} PROPERTIES LABELS hardening)
  endforeach()
  add_test(NAME Install.AndItsRemoval COMMAND sh ${checks}/install.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(Install.AndItsRemoval PROPERTIES LABELS install)
  set(deb_checks files control lintian)
  if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND deb_checks runs)
  endif()
  add_test(NAME Deb.Build COMMAND sh ${checks}/deb.sh build ${PROJECT_BINARY_DIR}
                                  ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${deb_architecture})
  set_tests_properties(Deb.Build PROPERTIES LABELS deb FIXTURES_SETUP deb TIMEOUT 1200)
  foreach(check ${deb_checks})
    add_test(NAME Deb.${check} COMMAND sh ${checks}/deb.sh ${check} ${PROJECT_BINARY_DIR}
                                       ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} ${deb_architecture})
    set_tests_properties(Deb.${check} PROPERTIES LABELS deb FIXTURES_REQUIRED deb)
  endforeach()
endif()
