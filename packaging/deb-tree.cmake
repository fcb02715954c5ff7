# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# Run by CPack on its staging tree before it builds a package: makes the
# files a Debian package is expected to have, from what the build installs.
# - the man pages compressed (gzip -9n: no name, no time stamp);
# - the copyright file, the licence in the machine-readable format;
# - a changelog, compressed likewise;
# - the programs without the compiler's .comment and .note sections, and
#   no second licence file beside the copyright file.
# Other generators (the source tarball) get the tree as it is.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

file(GLOB_RECURSE kav_staged_docdirs LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(kav_root "")
foreach(path ${kav_staged_docdirs})
  if(IS_DIRECTORY "${path}" AND path MATCHES "/${CPACK_KAV_DOCDIR}$")
    string(REGEX REPLACE "/${CPACK_KAV_DOCDIR}$" "" kav_root "${path}")
  endif()
endforeach()
if(kav_root STREQUAL "")
  message(FATAL_ERROR "deb-tree: no ${CPACK_KAV_DOCDIR} under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
set(kav_doc "${kav_root}/${CPACK_KAV_DOCDIR}")

find_program(KAV_GZIP gzip REQUIRED)
function(kav_gzip file)
  execute_process(COMMAND ${KAV_GZIP} -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "deb-tree: gzip ${file} failed")
  endif()
endfunction()

file(GLOB kav_pages "${kav_root}/${CPACK_KAV_MANDIR}/man*/*.[1-9]")
foreach(page ${kav_pages})
  kav_gzip("${page}")
endforeach()

file(GLOB kav_programs "${kav_root}/${CPACK_KAV_BINDIR}/*")
foreach(program ${kav_programs})
  file(READ "${program}" kav_magic LIMIT 4 HEX)
  if(kav_magic STREQUAL "7f454c46" AND CPACK_KAV_STRIP)
    execute_process(COMMAND ${CPACK_KAV_STRIP} --remove-section=.comment --remove-section=.note "${program}"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "deb-tree: strip ${program} failed")
    endif()
  endif()
endforeach()
file(REMOVE "${kav_doc}/LICENSE")

file(READ "${CPACK_RESOURCE_FILE_LICENSE}" kav_license)
string(REGEX REPLACE "^MIT License\n\nCopyright \\(c\\) ([^\n]*)\n\n" "" kav_terms "${kav_license}")
set(kav_holder "${CMAKE_MATCH_1}")
# In the copyright file a blank line in a field's text is a lone dot.
string(REGEX REPLACE "\n\n" "\n.\n" kav_terms "${kav_terms}")
string(REGEX REPLACE "\n([^\n])" "\n \\1" kav_terms " ${kav_terms}")
string(STRIP "${kav_terms}" kav_terms)
file(WRITE "${kav_doc}/copyright" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}

Files: *
Copyright: ${kav_holder}
License: Expat

License: Expat
 ${kav_terms}
")

string(TIMESTAMP kav_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${kav_doc}/changelog" "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Packaged from the sources with CPack.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${kav_date}
")
kav_gzip("${kav_doc}/changelog")
