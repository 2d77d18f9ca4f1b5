# The Debian packages: `cpack -G DEB` in the build tree, or the `package`
# target. Included at the end of the top-level directory, once every install
# rule is in place, so that it knows which install components have files.
# One package for each component (packaging/CMakeLists.txt), the Debian way:
#   libshunshu-calendar0  (library)   the shared library, named after its SONAME
#   libshunshu-dev        (dev)       headers, static archives, CMake package, .pc files
#   shunshu               (programs)  the window and shunshu-cli
#   python3-shunshu       (python)    the Python module, where it is built
#   postgresql-15-shunshu (postgresql) the PostgreSQL extension, where it is built
set(SHUNSHU_PACKAGE_MAINTAINER "Shunshu developers <shunshu-dev@example.org>"
  CACHE STRING "Maintainer named in the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shunshu)
set(CPACK_PACKAGE_VENDOR "Shunshu developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "${SHUNSHU_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# CPack installs into its staging folder through DESTDIR, with /usr as the
# install prefix, so that what is written at install time (the .pc files)
# names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Each package's summary is the first line of its description; CPack's DEB
# generator puts the project's summary before it unless that is CPack's
# default, which ShunshuCPackOptions.cmake makes it for the DEB generator.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/ShunshuCPackOptions.cmake)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SHUNSHU_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE shunshu)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(deb_version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})

set(SHUNSHU_DEB_ABOUT
"Shunshu knows Japan's national holidays: the fixed days, the Happy Mondays,
the vernal and autumnal equinox days from the ephemeris or either of two sets
of formulas, the state ceremonies, substitute holidays and citizens'
holidays; and it does business-day arithmetic over them.")

# The components that have files in this build, each with its package.
get_cmake_property(installed_components COMPONENTS)
set(CPACK_COMPONENTS_ALL)
set(SHUNSHU_DEB_PACKAGES)

get_target_property(soversion calendar_shared SOVERSION)
if(library IN_LIST installed_components)
  set(package libshunshu-calendar${soversion})
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
"Japanese national holiday calendar - shared library
${SHUNSHU_DEB_ABOUT}
.
This package holds the shared library libshunshu-calendar.")
  list(APPEND CPACK_COMPONENTS_ALL library)
  list(APPEND SHUNSHU_DEB_PACKAGES library:${package})
  # The shlibs file that lets dpkg-shlibdeps find this package for programs
  # that link the library; the library adds functions within one SONAME.
  # DebLibraryPackage.cmake writes it: CPack's own setting applies to every
  # package, and would look for a SONAME in the Python extension too.
  get_target_property(library_name calendar_shared OUTPUT_NAME)
  set(CPACK_SHUNSHU_SHLIBS "lib${library_name} ${soversion} ${package} (>= ${deb_version})")
  set(shunshu_library_package ${package})
  # dpkg's ldconfig trigger, not CPack's scripts, runs ldconfig; and the
  # package is Multi-Arch: same (DebLibraryPackage.cmake).
  set(CPACK_SHUNSHU_LDCONFIG_PACKAGES ${package})
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/DebLibraryPackage.cmake)
endif()

if(dev IN_LIST installed_components)
  set(CPACK_DEBIAN_DEV_PACKAGE_NAME libshunshu-dev)
  set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${shunshu_library_package} (= ${deb_version})")
  set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, pkg-config")
  set(dev_about "the CMake package Shunshu (Shunshu::calendar,\nShunshu::calendar_static")
  if(TARGET astronomy)
    # Shunshu::astronomy is a static archive that links ERFA, and
    # shunshu-astronomy.pc requires erfa.pc: both come with liberfa-dev.
    string(APPEND CPACK_DEBIAN_DEV_PACKAGE_DEPENDS ", liberfa-dev")
    string(APPEND dev_about ", Shunshu::astronomy")
  endif()
  set(CPACK_DEBIAN_DEV_DESCRIPTION
"Japanese national holiday calendar - development files
${SHUNSHU_DEB_ABOUT}
.
This package holds what building against the C++20 libraries needs: the
headers under /usr/include/shunshu, the static archives, the pkg-config
files and ${dev_about}).")
  list(APPEND CPACK_COMPONENTS_ALL dev)
  list(APPEND SHUNSHU_DEB_PACKAGES dev:libshunshu-dev)
endif()

if(programs IN_LIST installed_components)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME shunshu)
  set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION utils)
  # Shared libraries come from dpkg-shlibdeps; the window's Japanese text
  # needs a CJK font, which no library link reveals.
  if(TARGET shunshu)
    set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic")
  endif()
  set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION
"Japanese national holiday calendar and equinox formula comparison
${SHUNSHU_DEB_ABOUT}
.
This package holds the shunshu-cli command, which answers holiday and
business-day questions from a shell or script, and the small Qt window that
sets the two sets of equinox formulas side by side for 1949-2150.")
  list(APPEND CPACK_COMPONENTS_ALL programs)
  list(APPEND SHUNSHU_DEB_PACKAGES programs:shunshu)
endif()

if(python IN_LIST installed_components)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-shunshu)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  get_property(python_version GLOBAL PROPERTY SHUNSHU_PYTHON_VERSION)
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\1" python_major "${python_version}")
  string(REGEX REPLACE "^([0-9]+)\\.([0-9]+)$" "\\2" python_minor "${python_version}")
  math(EXPR python_next "${python_minor} + 1")
  # The extension module is built for one minor version of the interpreter.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
      "python3 (>= ${python_version}~), python3 (<< ${python_major}.${python_next}), python3-numpy")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_RECOMMENDS python3-pandas)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS python3-distributed)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
"Japanese national holiday calendar - Python 3 module
${SHUNSHU_DEB_ABOUT}
.
This package holds the Python 3 module shunshu.")
  list(APPEND CPACK_COMPONENTS_ALL python)
  list(APPEND SHUNSHU_DEB_PACKAGES python:python3-shunshu)
endif()

if(postgresql IN_LIST installed_components)
  # Named as Debian names extensions: after the server's major version,
  # which the module is built for.
  set(package postgresql-${SHUNSHU_PG_MAJOR}-shunshu)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_DEPENDS "postgresql-${SHUNSHU_PG_MAJOR}")
  set(CPACK_DEBIAN_POSTGRESQL_DESCRIPTION
"Japanese national holiday calendar - PostgreSQL ${SHUNSHU_PG_MAJOR} extension
${SHUNSHU_DEB_ABOUT}
.
This package holds the PostgreSQL extension shunshu: CREATE EXTENSION
shunshu gives the holidays and the business-day arithmetic as SQL
functions in the schema shunshu.")
  list(APPEND CPACK_COMPONENTS_ALL postgresql)
  list(APPEND SHUNSHU_DEB_PACKAGES postgresql:${package})
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
# dpkg-shlibdeps finds the shared libraries each package's programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Debian's documents in /usr/share/doc/<package> of every package, in the
# packages only: the copyright file in Debian's machine-readable format, with
# the licence text of LICENSE, and the changelog, compressed as Debian has it.
# Each release adds its entry to debian/changelog.in.
set(debian_src ${PROJECT_SOURCE_DIR}/packaging/debian)
set(debian_bin ${PROJECT_BINARY_DIR}/packaging/debian)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " SHUNSHU_DEB_LICENSE_TEXT " ${licence}")
configure_file(${debian_src}/copyright.in ${debian_bin}/copyright @ONLY)

file(STRINGS ${debian_src}/changelog.in changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^shunshu \\(${deb_version}\\) ")
  message(WARNING "packaging/debian/changelog.in has no entry for ${deb_version} at the top: ${changelog_top}")
endif()
configure_file(${debian_src}/changelog.in ${debian_bin}/changelog @ONLY)
set(debian_docs ${debian_bin}/copyright)
if(GZIP)
  add_custom_command(OUTPUT ${debian_bin}/changelog.Debian.gz
    COMMAND ${GZIP} -9 -n -c ${debian_bin}/changelog > ${debian_bin}/changelog.Debian.gz
    DEPENDS ${debian_bin}/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian_bin}/changelog.Debian.gz)
  list(APPEND debian_docs ${debian_bin}/changelog.Debian.gz)
endif()
foreach(entry IN LISTS SHUNSHU_DEB_PACKAGES)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 component)
  list(GET entry 1 package)
  install(FILES ${debian_docs} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
