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

include(CPack)
