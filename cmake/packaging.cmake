# The release for operators: `cmake --build --preset win32 --target package` makes one ZIP
# holding Stats.dll (for the host's plug-in folder), skolp.exe, the README and the licence.
# Only the two programs and the two texts go in: no import library, no test program.
if(WIN32)
  install(FILES $<TARGET_FILE:Stats> DESTINATION .)
  install(PROGRAMS $<TARGET_FILE:skolp> DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME skolp-ny)
  set(CPACK_PACKAGE_VENDOR "the SKOLP module authors")
  set(CPACK_PACKAGE_FILE_NAME skolp-ny-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  include(CPack)
endif()
