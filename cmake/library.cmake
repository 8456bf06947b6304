# The console library, glyphconsole: grids, display set-up, widgets and the
# platform layer, as a static library.
#
# Consumers include its headers under one directory of the library's own name,
# <glyphconsole/console/tilemap.h> and so on, or all of them through
# <glyphconsole/glyphconsole.h>. Installed, that directory is
# include/glyphconsole/; in the build tree it is made of links onto the source
# folders, so the game, add_subdirectory and FetchContent users write the same
# includes. The library's headers include each other by paths relative to
# themselves, which the compiler resolves beside the including header before
# any include directory: a consumer's own platform/platform.h can never stand
# in for the library's.
include(GNUInstallDirs)

file(GLOB glyphconsole_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/console/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/display/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/widgets/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.cpp)
# The default glyph sheets and palette, embedded in the library as bytes: a
# static library cannot know where it was installed once linked into a
# program, and an installed tree may move, so the defaults go with the code
# (the devel component also installs them as files, for editing or copying).
set(glyphconsole_asset_dir ${CMAKE_CURRENT_SOURCE_DIR}/data/image)
set(glyphconsole_default_assets curses_fg.png curses_bg.png pallet.png)
# Sets `variable` to the bytes of data/image/<file> as a C array's list.
function(glyphconsole_embed variable file)
  set(path ${glyphconsole_asset_dir}/${file})
  file(READ ${path} hex HEX)
  string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
  set(${variable} "${bytes}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
endfunction()
glyphconsole_embed(glyphconsole_fg_bytes curses_fg.png)
glyphconsole_embed(glyphconsole_bg_bytes curses_bg.png)
glyphconsole_embed(glyphconsole_palette_bytes pallet.png)
configure_file(cmake/default_assets.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole_default_assets.cpp
               @ONLY)
add_library(glyphconsole STATIC ${glyphconsole_sources}
            ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole_default_assets.cpp)
add_library(glyphconsole::glyphconsole ALIAS glyphconsole)
set_target_properties(glyphconsole PROPERTIES EXPORT_NAME glyphconsole)
# The headers use C++20; consumers need it too.
target_compile_features(glyphconsole PUBLIC cxx_std_20)
vornect_warnings(glyphconsole)
vornect_hardening(glyphconsole)

set(glyphconsole_build_include ${CMAKE_CURRENT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${glyphconsole_build_include}/glyphconsole)
foreach(entry console display widgets platform glyphconsole.h)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${entry}
       ${glyphconsole_build_include}/glyphconsole/${entry} SYMBOLIC)
endforeach()
target_include_directories(glyphconsole
  PUBLIC $<BUILD_INTERFACE:${glyphconsole_build_include}>
         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
  # The library's own sources name each other from the source root.
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# No public header includes SDL's or libpng's, but a static library's users
# link them.
target_link_libraries(glyphconsole PRIVATE SDL2::SDL2 PNG::PNG X11::X11 X11::Xext)

# What a consumer may include; the other headers (platform/input_state.h,
# platform/pacer.h) are the library's own and are not installed.
set(glyphconsole_public_headers
  console/colors.h console/tilemap.h
  display/mouse.h display/settings.h display/strings.h display/tileset.h display/tokenizer.h
  display/unicode.h
  widgets/dialogs.h widgets/gadget.h
  platform/canvas.h platform/files.h platform/headless_backend.h platform/pixelmap.h
  platform/platform.h platform/random.h platform/sdl_backend.h platform/sheet.h platform/view.h)
