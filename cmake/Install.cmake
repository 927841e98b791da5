# Where `cmake --install` puts things, the same under any prefix. On Linux
# the standard layout: the programs in bin/, Brightfold's data in
# share/velkor/ (where an installed program looks, ../share/velkor from its
# folder), the README, licence and changelog in share/doc/velkor/, and per
# program a menu entry, icons and a manual page. On Windows one flat folder,
# data and documents beside the .exe files, as a zip is unpacked there.
# A browser build installs nothing: its site is its archive.
include(GNUInstallDirs)
string(TOLOWER ${PROJECT_NAME} VELKOR_PACKAGE_NAME)
if(WIN32)
  set(VELKOR_INSTALL_BINDIR .)
  set(VELKOR_INSTALL_DATADIR .)
  set(VELKOR_INSTALL_DOCDIR .)
else()
  set(VELKOR_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(VELKOR_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/${VELKOR_PACKAGE_NAME})
  set(VELKOR_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VELKOR_PACKAGE_NAME})
endif()

# The installed data folder's name, for the code that looks there
# (assets/DataFile.cpp, in the assets library and the fuzz target).
add_library(velkor_share_name INTERFACE)
target_compile_definitions(velkor_share_name INTERFACE VELKOR_SHARE_NAME="${VELKOR_PACKAGE_NAME}")
