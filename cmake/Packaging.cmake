# The documents an installed copy carries, and the packages CPack makes from
# the install (tools/package runs it): on Linux a Debian package, on Windows
# a zip of one folder.
set(VELKOR_MAINTAINER "The Velkor developers <velkor@example.org>")
set(doc_out ${CMAKE_BINARY_DIR}/doc)

if(WIN32)
  # Beside the programs, under the names a Windows user opens by double-click.
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${doc_out}/LICENSE.txt COPYONLY)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${doc_out}/LICENSE.txt
    DESTINATION ${VELKOR_INSTALL_DOCDIR})
else()
  # Debian's names: the licence as the machine-readable copyright file, the
  # changelog in Debian's format, compressed.
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
  string(REGEX REPLACE "\n+$" "" licence "${licence}")
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" notice "${licence}")
  set(holder ${CMAKE_MATCH_1})
  string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" terms "${licence}")
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${doc_out}/copyright.new
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: ${PROJECT_NAME}\n\n"
    "Files: *\nCopyright: ${holder}\nLicense: Expat\n\n"
    "License: Expat\n ${terms}\n")
  configure_file(${doc_out}/copyright.new ${doc_out}/copyright COPYONLY)
  add_custom_command(OUTPUT ${doc_out}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CMAKE_SOURCE_DIR}/CHANGELOG.md -DPACKAGE=${VELKOR_PACKAGE_NAME}
      "-DMAINTAINER=${VELKOR_MAINTAINER}" -DOUTPUT=${doc_out}/changelog -P ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
    COMMAND gzip -9nf ${doc_out}/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/cmake/DebianChangelog.cmake
    COMMENT "Writing the changelog in Debian's format" VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${doc_out}/changelog.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${doc_out}/copyright ${doc_out}/changelog.gz
    DESTINATION ${VELKOR_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME ${VELKOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The Velkor developers")
set(CPACK_PACKAGE_CONTACT ${VELKOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive OpenGL demos of three texturing techniques")
set(CPACK_PACKAGE_DESCRIPTION "Three small programs, each showing one texturing technique in a window,
driven by the mouse and by keys that switch the technique live:
Brightfold, a parallax-mapped brick wall with self-shadows under a movable
light; Stampfield, a height map painted with the mouse that displaces a
turning grid; and Mirrorcopy, a dodecahedron rendered, read back and
wrapped as a texture on a lit teapot.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Only what the install rules put in; the test programs are not installed.
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/dist/;/\\\\.git/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${VELKOR_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The run-time libraries the programs link, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What libepoxy and SDL open at run time, which dpkg-shlibdeps cannot see:
  # GLX's libGL for X, EGL for native Wayland.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()
include(CPack)
