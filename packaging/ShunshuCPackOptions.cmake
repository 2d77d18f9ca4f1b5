# Read by cpack for each generator it runs. The DEB generator puts
# CPACK_PACKAGE_DESCRIPTION_SUMMARY before the description of each
# component's package unless it is CPack's default; each package's own
# summary is the first line of its description.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()
