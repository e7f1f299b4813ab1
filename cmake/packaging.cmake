# The manual pages name the project's version.
configure_file(man/quintrel.1.in quintrel.1 @ONLY)
configure_file(man/quintrel-each.1.in quintrel-each.1 @ONLY)

# Installation, and the Windows programs' .zip with the manual, the licence, the batch file that
# older callers name and a short text for batch-file users. The .deb is built by Debian's tools
# from debian/.
if(WIN32)
  install(TARGETS quintrel quintrel-each RUNTIME DESTINATION .)
  # Texts for Windows users end their lines in CR LF.
  function(quintrel_windows_text source destination)
    file(READ ${source} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    string(CONFIGURE "${text}" text @ONLY)
    file(WRITE ${PROJECT_BINARY_DIR}/${destination} "${text}")
    install(FILES ${PROJECT_BINARY_DIR}/${destination} DESTINATION .)
  endfunction()
  quintrel_windows_text(${PROJECT_SOURCE_DIR}/packaging/README-Windows.txt.in README-Windows.txt)
  quintrel_windows_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
  # The libraries linked into quintrel.exe whose licences ask for their notice.
  quintrel_windows_text(${PROJECT_SOURCE_DIR}/packaging/THIRD-PARTY-NOTICES.txt
                        THIRD-PARTY-NOTICES.txt)
  install(PROGRAMS tools/quintrel-each.bat DESTINATION .)
  find_program(MANDOC mandoc)
  if(MANDOC)
    set(html_pages)
    foreach(page quintrel quintrel-each)
      add_custom_command(OUTPUT ${page}.html
        COMMAND ${MANDOC} -T html ${PROJECT_BINARY_DIR}/${page}.1 > ${page}.html
        DEPENDS ${PROJECT_BINARY_DIR}/${page}.1)
      install(FILES ${PROJECT_BINARY_DIR}/${page}.html DESTINATION .)
      list(APPEND html_pages ${page}.html)
    endforeach()
    add_custom_target(manual_html ALL DEPENDS ${html_pages})
  else()
    # The programs build; only the package, which README-Windows.txt says holds the manual
    # pages, cannot be made.
    message(WARNING "mandoc not found (Debian: mandoc): the .zip cannot be packed")
    install(CODE "message(FATAL_ERROR \"the manual pages in HTML are made by mandoc, which was not \"
                 \"found when this build was configured (Debian: mandoc); no package goes \"
                 \"without its manual\")")
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS quintrel quintrel-each RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian keeps its manual pages compressed.
  foreach(page quintrel quintrel-each)
    add_custom_command(OUTPUT ${page}.1.gz
      COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/${page}.1 > ${page}.1.gz
      DEPENDS ${PROJECT_BINARY_DIR}/${page}.1)
    add_custom_target(manual_page_${page} ALL DEPENDS ${page}.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  # The README with every document it links to, in the tree's layout, so that its links resolve
  # where it is installed; the release tarball and the Debian package take them from here.
  install(FILES README.md CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs FILES_MATCHING PATTERN "*.md")
  # A Debian package installs its own copyright instead (debian/).
  option(QUINTREL_INSTALL_LICENSE "Install the licence in the doc folder" ON)
  if(QUINTREL_INSTALL_LICENSE)
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()

  # debian/ names the version and the web address again, as Debian's tools read them there.
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
  if(NOT changelog_head MATCHES "^quintrel \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "debian/changelog has no entry for ${PROJECT_VERSION} on top")
  endif()
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/control homepage REGEX "^Homepage: ")
  file(STRINGS ${PROJECT_SOURCE_DIR}/debian/copyright source REGEX "^Source: ")
  if(NOT homepage STREQUAL "Homepage: ${PROJECT_HOMEPAGE_URL}" OR
     NOT source STREQUAL "Source: ${PROJECT_HOMEPAGE_URL}")
    message(FATAL_ERROR "debian/control and debian/copyright must name ${PROJECT_HOMEPAGE_URL}")
  endif()
endif()
# Packed twice from the same commit, the archives are the same to the byte: every time in them is
# SOURCE_DATE_EPOCH, from the environment or else the last commit's time.
set(QUINTREL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(QUINTREL_SOURCE_DATE_EPOCH STREQUAL "")
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE QUINTREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
endif()
if(QUINTREL_SOURCE_DATE_EPOCH STREQUAL "")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a Git commit: the packages carry today's times")
else()
  file(WRITE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake
       "set(ENV{SOURCE_DATE_EPOCH} ${QUINTREL_SOURCE_DATE_EPOCH})\n")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceDateEpoch.cmake)
endif()
set(CPACK_PACKAGE_NAME quintrel)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VENDOR "Quintrel developers")
include(CPack)
