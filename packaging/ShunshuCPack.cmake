# The Debian package: `cpack -G DEB` in the build tree, or the `package` target.
set(SHUNSHU_PACKAGE_MAINTAINER "Shunshu developers <shunshu-dev@example.org>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shunshu)
set(CPACK_PACKAGE_VENDOR "Shunshu developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese national holiday calendar and equinox formula comparison")
set(CPACK_PACKAGE_DESCRIPTION
"Shunshu knows Japan's national holidays: the fixed days, the Happy Mondays,
the vernal and autumnal equinox days from either of two sets of formulas,
the state ceremonies, substitute holidays and citizens' holidays.
.
The package holds a small Qt window that sets the two sets of equinox
formulas side by side for 1949-2150, the shunshu-cli command that answers
holiday questions from a shell or script, and the C++20 calendar library
with its headers, CMake package and pkg-config files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "${SHUNSHU_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHUNSHU_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries come from dpkg-shlibdeps; the window's Japanese text needs a
# CJK font, which no library link reveals.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(TARGET shunshu)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
endif()
# What building against the libraries needs; Shunshu::astronomy links ERFA.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config")
if(TARGET astronomy)
  string(APPEND CPACK_DEBIAN_PACKAGE_SUGGESTS ", liberfa-dev")
endif()

# Debian's documents in /usr/share/doc/shunshu, in the package only: the
# copyright file in Debian's machine-readable format, with the licence text of
# LICENSE, and the package's changelog, compressed as Debian has it. Each
# release adds its entry to debian/changelog.in.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " SHUNSHU_DEB_LICENSE_TEXT " ${licence}")
configure_file(debian/copyright.in debian/copyright @ONLY)

file(STRINGS debian/changelog.in changelog_top LIMIT_COUNT 1)
set(deb_version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
if(NOT changelog_top MATCHES "^shunshu \\(${deb_version}\\) ")
  message(WARNING "packaging/debian/changelog.in has no entry for ${deb_version} at the top: ${changelog_top}")
endif()
configure_file(debian/changelog.in debian/changelog @ONLY)
if(GZIP)
  add_custom_command(OUTPUT debian/changelog.Debian.gz
    COMMAND ${GZIP} -9 -n -c debian/changelog > debian/changelog.Debian.gz
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS debian/changelog.Debian.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.Debian.gz
    DESTINATION ${SHUNSHU_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright
  DESTINATION ${SHUNSHU_DOC_DIR} COMPONENT debian EXCLUDE_FROM_ALL)
# The one package holds everything `cmake --install` puts in place (the
# default component) except the plain LICENSE, which its copyright file
# replaces.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)

include(CPack)
