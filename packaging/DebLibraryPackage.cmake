# Run by cpack after it has built the Debian packages (CPACK_POST_BUILD_SCRIPTS).
# CPack's DEB generator gives a package with a shared library in /usr/lib a
# postinst and a postrm that run ldconfig; Debian has dpkg run ldconfig once
# through its trigger instead, and lintian counts the scripts as a fault.
# This rebuilds the packages named in CPACK_SHUNSHU_LDCONFIG_PACKAGES with the
# trigger in place of the two scripts, provided they do nothing but run
# ldconfig. It also declares them "Multi-Arch: same", which CPack has no
# setting for: their files lie in the multiarch directory or are the same on
# every architecture, so the library of several architectures can be
# installed at once. It writes their shlibs file, CPACK_SHUNSHU_SHLIBS.
find_program(SHUNSHU_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(file_name "${deb}" NAME)
  string(REGEX REPLACE "_.*" "" package "${file_name}")
  if(NOT package IN_LIST CPACK_SHUNSHU_LDCONFIG_PACKAGES)
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/ldconfig-trigger/${package}")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  execute_process(COMMAND ${SHUNSHU_DPKG_DEB} -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script IN ITEMS postinst postrm)
    if(NOT EXISTS "${tree}/DEBIAN/${script}")
      continue()
    endif()
    file(STRINGS "${tree}/DEBIAN/${script}" lines)
    list(FILTER lines EXCLUDE REGEX "^[ \t]*(#.*|set -e|if .*|fi|)$")
    list(TRANSFORM lines STRIP)
    if(NOT lines STREQUAL "ldconfig")
      message(FATAL_ERROR "${file_name}: its ${script} does more than run ldconfig: ${lines}")
    endif()
    file(REMOVE "${tree}/DEBIAN/${script}")
  endforeach()
  file(WRITE "${tree}/DEBIAN/triggers" "activate-noawait ldconfig\n")
  file(WRITE "${tree}/DEBIAN/shlibs" "${CPACK_SHUNSHU_SHLIBS}\n")
  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "\nMulti-Arch:")
    string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)" "\\1\\2Multi-Arch: same\n" control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
  endif()
  execute_process(COMMAND ${SHUNSHU_DPKG_DEB} --root-owner-group -b "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
  message(STATUS "${file_name}: ldconfig runs from dpkg's trigger; Multi-Arch: same")
endforeach()
