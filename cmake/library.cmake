# The console library, glyphconsole, in five layers, each a static library
# that links only the one below it:
#   toolkit <- platform <- display <- console <- widgets
# and one target over them all, glyphconsole::glyphconsole, which programs use.
# The toolkit (field of view, paths) draws nothing and needs nothing but the
# standard library, so it is the lowest, at level 0; its one public header is
# <glyphconsole/toolkit.h>.
# Each layer is compiled with its level in GLYPHCONSOLE_LAYER, and the
# headers of the upper layers refuse to be included below their own level,
# so a layer that reaches up fails to build whichever way it names the header.
#
# A layer's public headers are the ones in its folder; those in its
# internal/ folder are its own (and the layers' above it) and are never
# installed nor reachable as <glyphconsole/...>.
#
# Consumers include its headers under one directory of the library's own name,
# <glyphconsole/console/tilemap.h> and so on, or all of them through
# <glyphconsole/glyphconsole.h>. Installed, that directory is
# include/glyphconsole/; in the build tree it is made of links onto the public
# headers, so the game, add_subdirectory and FetchContent users write the same
# includes and see the same headers. The public headers include each other by
# paths relative to themselves, which the compiler resolves beside the
# including header before any include directory: a consumer's own
# platform/platform.h can never stand in for the library's.
include(GNUInstallDirs)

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
# It names the layer's internal header by its full path: an include directory
# into the layer's folder would let display/strings.h stand in for the C
# library's <strings.h>.
set(glyphconsole_source_dir ${CMAKE_CURRENT_SOURCE_DIR})
configure_file(cmake/default_assets.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole_default_assets.cpp
               @ONLY)

# The build tree's include directory: a link per public header, made afresh
# at each configure so that a header taken away or made internal goes too.
set(glyphconsole_build_include ${CMAKE_CURRENT_BINARY_DIR}/include)
file(REMOVE_RECURSE ${glyphconsole_build_include}/glyphconsole)
file(MAKE_DIRECTORY ${glyphconsole_build_include}/glyphconsole)
file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/glyphconsole.h
     ${glyphconsole_build_include}/glyphconsole/glyphconsole.h SYMBOLIC)

# The toolkit, level 0: its header is the library's toolkit.h.
file(GLOB toolkit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/*.cpp)
add_library(glyphconsole_toolkit STATIC ${toolkit_sources})
add_library(glyphconsole::toolkit ALIAS glyphconsole_toolkit)
set_target_properties(glyphconsole_toolkit PROPERTIES EXPORT_NAME toolkit)
target_compile_definitions(glyphconsole_toolkit PRIVATE GLYPHCONSOLE_LAYER=0)
vornect_warnings(glyphconsole_toolkit)
vornect_hardening(glyphconsole_toolkit)
file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/toolkit/toolkit.h
     ${glyphconsole_build_include}/glyphconsole/toolkit.h SYMBOLIC)

set(glyphconsole_layers platform display console widgets)
# What a consumer may include, relative to the source root, for the install
# (the toolkit's header, installed beside glyphconsole.h, is not among them).
set(glyphconsole_public_headers)
set(level 0)
set(below toolkit)
foreach(layer IN LISTS glyphconsole_layers)
  math(EXPR level "${level} + 1")
  set(target glyphconsole_${layer})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.h)
  if(layer STREQUAL "platform")
    # In a browser the page's backend stands in for SDL's and X11's; on the
    # desktop a text terminal's is there besides the window's.
    if(EMSCRIPTEN)
      list(FILTER sources EXCLUDE REGEX "/(sdl_backend|x11_[a-z_]*)\\.cpp$")
      set(backend web)
    else()
      set(backend terminal)
    endif()
    file(GLOB backend_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/${backend}/*.cpp)
    file(GLOB backend_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/platform/${backend}/*.h)
    list(APPEND sources ${backend_sources})
    list(APPEND headers ${backend_headers})
    file(MAKE_DIRECTORY ${glyphconsole_build_include}/glyphconsole/platform/${backend})
  endif()
  add_library(${target} STATIC ${sources})
  add_library(glyphconsole::${layer} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${layer})
  target_compile_definitions(${target} PRIVATE GLYPHCONSOLE_LAYER=${level})
  vornect_warnings(${target})
  vornect_hardening(${target})
  if(below)
    target_link_libraries(${target} PUBLIC glyphconsole_${below})
  endif()
  set(below ${layer})

  list(APPEND glyphconsole_public_headers ${headers})
  file(MAKE_DIRECTORY ${glyphconsole_build_include}/glyphconsole/${layer})
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header}
         ${glyphconsole_build_include}/glyphconsole/${header} SYMBOLIC)
  endforeach()
endforeach()

# The lowest layer carries the headers' include directory and language level;
# the platform layer the real libraries under it. No public header includes
# SDL's, X11's or libpng's, but a static library's users link them.
target_compile_features(glyphconsole_toolkit PUBLIC cxx_std_20)
target_include_directories(glyphconsole_toolkit
  PUBLIC $<BUILD_INTERFACE:${glyphconsole_build_include}>
         $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
if(EMSCRIPTEN)
  # A program's loop runs as on the desktop: ASYNCIFY lets the waits in Flip
  # and WaitInput hand the page back to the browser. The page's side of the
  # backend is a library of JavaScript, and its stored files go to IndexedDB
  # through IDBFS. The programs catch exceptions, which Emscripten leaves
  # out unless asked. A page only ever runs in a browser.
  #
  # ASYNCIFY instruments every function that might be on the stack during
  # a wait, and without knowing where an indirect call goes that is any
  # function that makes one: a quarter of the page's code. These never
  # wait, whatever they call back: libpng and zlib, the allocator, the
  # exception runtime, and libc++'s strings, streams, locales and file
  # system (a program's own code, its loops and callbacks, std::function
  # among them, stays as it is). Nor do C's formatted printing and stdio
  # buffers, whose only callbacks are the streams' own reads and writes;
  # libc++'s containers; the library's opening of the console and reading
  # of its settings, tilesets, palettes and PNG images (a warning there is a
  # message box, which never waits), its text conversions, its
  # canvas record, and the console's tilemaps. (Written with '.' for a
  # space, as Emscripten reads these lists.)
  set(glyphconsole_never_wait
      png_* inflate* zcalloc zcfree crc32* adler32* operator*new* std::terminate* __cxxabiv1::*
      __cxx_global_array_dtor* std::__2::locale* std::__2::ctype* std::__2::codecvt*
      std::__2::numpunct* std::__2::num_get* std::__2::num_put* std::__2::__num_get*
      std::__2::__num_put* std::__2::time_get* std::__2::time_put* std::__2::__time_get*
      std::__2::__time_put* std::__2::money* std::__2::__money* std::__2::ios_base*
      std::__2::basic_ios* std::__2::basic_streambuf* std::__2::basic_filebuf*
      std::__2::__stdinbuf* std::__2::__stdoutbuf* std::__2::basic_ostream* std::__2::basic_istream*
      std::__2::istreambuf_iterator* std::__2::ostreambuf_iterator* std::__2::basic_ifstream*
      std::__2::basic_string* std::__2::__fs::* std::__2::__throw*
      printf_core fmt_fp pop_arg out pad __vfprintf_internal vsnprintf fiprintf fputc fflush fclose
      fread __fwritex __overflow __towrite __toread __uflow do_getc __stdio_*
      std::__2::vector* std::__2::__split_buffer* std::__2::deque* std::__2::__tree*
      std::__2::map* std::__2::__vector_base*
      glyphconsole::display::ReadDisplaySettings* glyphconsole::display::TokenizeLine*
      glyphconsole::display::Load* glyphconsole::display::ImageFile*
      glyphconsole::display::OpenConsole* glyphconsole::display::FinishOpening*
      glyphconsole::display::InitConsole* glyphconsole::display::ToBytes*
      glyphconsole::display::FromBytes* glyphconsole::display::ReplaceText*
      glyphconsole::display::DecText* glyphconsole::platform::LoadPng*
      glyphconsole::platform::DecodePng* glyphconsole::platform::EncodePng*
      "glyphconsole::platform::(anonymous.namespace)::DecodeRgba*"
      glyphconsole::platform::CanvasRecord::* glyphconsole::console::tilemap::*)
  list(TRANSFORM glyphconsole_never_wait REPLACE "(.+)" "'\\1'")
  list(JOIN glyphconsole_never_wait "," glyphconsole_never_wait)
  # A program adds its own (glyphconsole_add_page's NEVER_WAIT).
  set(program_list "$<TARGET_PROPERTY:GLYPHCONSOLE_NEVER_WAIT>")
  set(glyphconsole_program_never_wait
      "$<$<BOOL:${program_list}>:,'$<JOIN:${program_list},','>'>")
  # The JavaScript library is named where the build finds it, and where
  # the installed package keeps it.
  set(glyphconsole_web_js ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/web_backend.js)
  set(GLYPHCONSOLE_WEB_DIR "${CMAKE_INSTALL_DATADIR}/glyphconsole/web")
  target_link_libraries(glyphconsole_platform PRIVATE PNG::PNG)
  target_compile_options(glyphconsole_platform PUBLIC -fexceptions)
  target_link_options(glyphconsole_platform PUBLIC
    -fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH -lidbfs.js
    "--js-library=$<BUILD_INTERFACE:${glyphconsole_web_js}>$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${GLYPHCONSOLE_WEB_DIR}/web_backend.js>"
    "-sASYNCIFY_IMPORTS=['glyphconsole_web_wait','glyphconsole_web_keep','glyphconsole_web_store']"
    "-sASYNCIFY_REMOVE=[${glyphconsole_never_wait}${glyphconsole_program_never_wait}]"
    # Browsers all decode UTF-8.
    -sENVIRONMENT=web -sTEXTDECODER=2 -sSUPPORT_ERRNO=0)
  set_property(TARGET glyphconsole_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
               $<BUILD_INTERFACE:${glyphconsole_web_js}>)
  # What runs once, or when the player opens a dialog, is built for size:
  # loading settings, tilesets and images, files, screenshots and the
  # dialogs. The drawing of every frame stays as fast as it can be.
  set_source_files_properties(
    console/gridfile.cpp display/console_settings.cpp display/settings.cpp display/tileset.cpp
    display/tokenizer.cpp platform/files.cpp platform/png.cpp platform/screenshot.cpp
    platform/sheet.cpp widgets/dialogs.cpp
    PROPERTIES COMPILE_OPTIONS -Oz)
else()
  target_link_libraries(glyphconsole_platform PRIVATE SDL2::SDL2 PNG::PNG X11::X11 X11::Xext)
endif()
# The built-in defaults are handed out by the display layer; their source is
# made in the build tree.
target_sources(glyphconsole_display PRIVATE
               ${CMAKE_CURRENT_BINARY_DIR}/glyphconsole_default_assets.cpp)

# The whole library, as programs use it.
add_library(glyphconsole INTERFACE)
add_library(glyphconsole::glyphconsole ALIAS glyphconsole)
target_link_libraries(glyphconsole INTERFACE glyphconsole_widgets)
