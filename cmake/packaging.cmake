# The release for operators: `cmake --build --preset win32 --target package` makes one ZIP
# holding Stats.dll (for the host's plug-in folder), skolp.exe with the country file it reads
# by default (cty.dat and cty.csv beside it, with their licence), the operator's guide, the
# sample log, the README and the licence. The two programs are stripped; no import library, no
# test program goes in.
if(WIN32)
  # The import library of Stats.dll is left out of the default installation, and so of the ZIP.
  install(TARGETS Stats skolp
    RUNTIME DESTINATION .
    ARCHIVE DESTINATION . COMPONENT import_library EXCLUDE_FROM_ALL)

  # The country files of Debian's hamradio-files package (MIT licence, which allows passing
  # them on with their notice: the package's copyright file goes beside them).
  find_path(SKOLP_COUNTRY_FILES cty.dat PATHS /usr/share/hamradio-files
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  find_file(SKOLP_COUNTRY_LICENCE copyright PATHS /usr/share/doc/hamradio-files
            NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  install(FILES ${SKOLP_COUNTRY_FILES}/cty.dat ${SKOLP_COUNTRY_FILES}/cty.csv DESTINATION .)
  install(FILES ${SKOLP_COUNTRY_LICENCE} DESTINATION . RENAME cty-LICENSE.txt)

  # The guide with Windows line ends, for any editor an operator opens it with.
  configure_file(${PROJECT_SOURCE_DIR}/docs/operators-guide.txt
                 ${PROJECT_BINARY_DIR}/OPERATORS-GUIDE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/OPERATORS-GUIDE.txt
                ${PROJECT_SOURCE_DIR}/examples/skolp-ny-2013-sm5xyz.adi
                ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME skolp-ny)
  set(CPACK_PACKAGE_VENDOR "the SKOLP module authors")
  set(CPACK_PACKAGE_FILE_NAME skolp-ny-${PROJECT_VERSION}-win32)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  include(CPack)
endif()
