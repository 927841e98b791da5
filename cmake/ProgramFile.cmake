# Writes one program's menu entry or manual page from its template and its
# line of the program table the build writes (bin/programs.txt), run at
# build time:
#   cmake -DTABLE=programs.txt -DNAME=Brightfold -DTEMPLATE=program.1.in
#         -DOUTPUT=Brightfold.1 -DPROJECT=Velkor -DPACKAGE=velkor
#         -DVERSION=1.0.0 -DDATE=2027-01-04 -P ProgramFile.cmake
file(STRINGS ${TABLE} lines)
set(found "")
foreach(line IN LISTS lines)
  # name, width, height, title, data files, summary; empty fields kept.
  if(line MATCHES "^([^\t#][^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t([^\t]*)\t(.*)$" AND CMAKE_MATCH_1 STREQUAL NAME)
    set(found TRUE)
    set(WIDTH ${CMAKE_MATCH_2})
    set(HEIGHT ${CMAKE_MATCH_3})
    set(title "${CMAKE_MATCH_4}")
    set(data_files "${CMAKE_MATCH_5}")
    set(SUMMARY "${CMAKE_MATCH_6}")
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${NAME} has no line in ${TABLE}")
endif()

# "VELKOR - Chapter 5 - Parallax Mapping": the technique is the last part.
string(REGEX REPLACE "^.* - " "" GENERIC "${title}")
string(TOLOWER "${GENERIC}" GENERIC_LOWER)
string(TOUPPER "${NAME}" NAME_UPPER)
string(TOLOWER "${NAME}" lower)
set(ICON "${PACKAGE}-${lower}")
# The summary as a sentence for the menu's tooltip.
string(SUBSTRING "${SUMMARY}" 0 1 first)
string(SUBSTRING "${SUMMARY}" 1 -1 rest)
string(TOUPPER "${first}" first)
set(COMMENT "${first}${rest}")

set(FILES "")
if(data_files)
  string(REPLACE " " ", " listed "${data_files}")
  set(FILES ".SH FILES\nIt reads ${listed} from the working directory, else from the folder of its\nexecutable, else from\n.I ../share/${PACKAGE}/\nbeside that folder\n.RI ( /usr/share/${PACKAGE}/\nfrom the Debian package).\n")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
