# Installs the console library for other programs, all in the `devel`
# component (the game's Debian package takes only `game`): the static
# libraries of its five layers, its public headers under include/glyphconsole/, a CMake package
# (find_package(glyphconsole CONFIG), target glyphconsole::glyphconsole) and a
# pkg-config file. Both package files find the prefix from where they lie, so
# an installed tree can move.
include(CMakePackageConfigHelpers)

set(GLYPHCONSOLE_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/glyphconsole" CACHE STRING
    "Directory of glyphconsole's CMake package files, relative to the install prefix")

install(TARGETS glyphconsole glyphconsole_widgets glyphconsole_console glyphconsole_display
                glyphconsole_platform glyphconsole_toolkit EXPORT glyphconsoleTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel)
foreach(header IN LISTS glyphconsole_public_headers)
  cmake_path(GET header PARENT_PATH module)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyphconsole/${module}
          COMPONENT devel)
endforeach()
install(FILES glyphconsole.h toolkit/toolkit.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/glyphconsole
        COMPONENT devel)
# The licence travels with the library.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphconsole COMPONENT devel)

# The default glyph sheets and palette as files, for programs that edit or
# copy them (the library carries them built in as well); the CMake package
# names the directory glyphconsole_DATA_DIR and the pkg-config file pkgdatadir.
set(GLYPHCONSOLE_DATA_DIR "${CMAKE_INSTALL_DATADIR}/glyphconsole")
list(TRANSFORM glyphconsole_default_assets PREPEND ${glyphconsole_asset_dir}/
     OUTPUT_VARIABLE glyphconsole_asset_files)
install(FILES ${glyphconsole_asset_files} DESTINATION ${GLYPHCONSOLE_DATA_DIR} COMPONENT devel)

# The web build's: the page's JavaScript library, template, default icon and
# service worker's template; the page's CMake function; and the zlib and
# libpng for WebAssembly the library was built with, so that a program
# needs nothing else.
if(EMSCRIPTEN)
  set(glyphconsole_for_web ON)
  install(FILES platform/web/web_backend.js platform/web/page.html platform/web/offline.js
                platform/web/shorten_names.js platform/web/glyphconsole-192.png
          DESTINATION ${GLYPHCONSOLE_WEB_DIR} COMPONENT devel)
  install(FILES cmake/glyphconsole_page.cmake cmake/glyphconsole_offline.cmake
          DESTINATION ${GLYPHCONSOLE_CMAKE_DIR} COMPONENT devel)
  install(FILES ${GLYPHCONSOLE_WEB_DEPS}/lib/libz.a ${GLYPHCONSOLE_WEB_DEPS}/lib/libpng16.a
          DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel)
  foreach(header zlib.h zconf.h png.h pngconf.h pnglibconf.h)
    install(FILES ${GLYPHCONSOLE_WEB_DEPS}/include/${header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT devel)
  endforeach()
else()
  set(glyphconsole_for_web OFF)
  set(GLYPHCONSOLE_WEB_DIR ${GLYPHCONSOLE_DATA_DIR})  # named in the package, unused
endif()

install(EXPORT glyphconsoleTargets NAMESPACE glyphconsole::
        DESTINATION ${GLYPHCONSOLE_CMAKE_DIR} COMPONENT devel)
configure_package_config_file(cmake/glyphconsoleConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/glyphconsoleConfig.cmake
  INSTALL_DESTINATION ${GLYPHCONSOLE_CMAKE_DIR}
  PATH_VARS GLYPHCONSOLE_DATA_DIR GLYPHCONSOLE_WEB_DIR CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/glyphconsoleConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glyphconsoleConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/glyphconsoleConfigVersion.cmake
        DESTINATION ${GLYPHCONSOLE_CMAKE_DIR} COMPONENT devel)

# pkg-config: the prefix is computed from ${pcfiledir}, the directory that
# holds the installed .pc file.
set(glyphconsole_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH glyphconsole_pc_to_prefix /${glyphconsole_pc_dir} /)
string(REGEX REPLACE "/$" "" glyphconsole_pc_to_prefix "${glyphconsole_pc_to_prefix}")
configure_file(cmake/glyphconsole.pc.in ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole.pc DESTINATION ${glyphconsole_pc_dir}
        COMPONENT devel)
