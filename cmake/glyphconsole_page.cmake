# glyphconsole_add_page(target [TITLE text] [DATA dir...] [ICON png...] [OFFLINE]
#                       [NEVER_WAIT name...])
#
# Links an executable that uses glyphconsole::glyphconsole, built with
# Emscripten, as a web page: <target>.html with its .js and .wasm (and .data
# when DATA is given) in the target's output directory, from the library's
# page template (a black page, the console's canvas, what the program writes
# on stderr shown until its first frame).
#   TITLE    the page's title until the program opens its console (which
#            names the page after the console's title); the target's name
#            by default.
#   DATA     directories packed with the page, each as /<its name> in the
#            program's files (data/ as /data), or as dir@/path/in/the/page.
#   ICON     PNG images, copied beside the page: the first is the page's
#            icon, and all are the manifest's (OFFLINE); the library's own
#            when none is given. Each one's size is read from the image.
#   OFFLINE  also a web app manifest (<target>.webmanifest: the title,
#            standalone, black, the icons) and a service worker
#            (<target>.sw.js) that keeps the page's files for use without a
#            network (the icons after the first once a browser installing
#            the page has fetched them), in a cache named after the build's
#            content, so that a new build replaces the whole of it. The
#            directory's own address and its index.html show the page too.
#            One such page per directory: a directory has one service worker.
#   NEVER_WAIT  the program's functions that are never on the stack while
#            the page waits (in Flip, WaitInput, IdleFrames, the dialogs or
#            the browser's storage), as wasm names with * for any text and
#            . for a space, e.g. 'mygame::Solver::*': ASYNCIFY leaves them as they are,
#            for a smaller page. A function named wrongly breaks the page
#            when it waits.
# With no build type chosen the program is optimised, as a page is meant
# to be served, and its JavaScript (the service worker's too) has its local
# names shortened with the terser that comes with Emscripten. Emscripten's
# JavaScript optimiser is run with Debian's acorn on node's path, so that no
# NODE_PATH needs setting.
#
# glyphconsole_WEB_DIR names the directory of the template, the default icon
# and the service worker's template (the installed package's
# share/glyphconsole/web, or the sources' platform/web).

# Kept where the function finds them from any directory of the project.
set_property(GLOBAL PROPERTY glyphconsole_web_dir ${glyphconsole_WEB_DIR})
set_property(GLOBAL PROPERTY glyphconsole_offline_script
             ${CMAKE_CURRENT_LIST_DIR}/glyphconsole_offline.cmake)

# Emscripten's optimiser runs on node and needs acorn, which Debian keeps
# outside node's own search path.
find_path(glyphconsole_NODE_MODULES acorn/package.json
          PATHS /usr/share/nodejs /usr/lib/nodejs /usr/local/lib/node_modules /usr/lib/node_modules
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
mark_as_advanced(glyphconsole_NODE_MODULES)
# The node that runs it, for the page's own steps after the link.
find_program(glyphconsole_NODE NAMES node nodejs)
mark_as_advanced(glyphconsole_NODE)

# Sets `out` to "WIDTHxHEIGHT" of the PNG at `png`, or fails.
function(glyphconsole_png_size out png)
  file(READ ${png} header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452")
    message(FATAL_ERROR "glyphconsole_add_page: ${png} is not a PNG image")
  endif()
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${out} "${width}x${height}" PARENT_SCOPE)
endfunction()

# Drops the comments from a page's file as it is written for the browser:
# they are for whoever reads the template, and every visitor would download
# them. HTML's and CSS's comments go whole, JavaScript's where a line is
# nothing else; an unterminated one is left as it is.
function(glyphconsole_strip_comments file)
  file(READ ${file} text)
  foreach(pair "<!--;-->" "/*;*/")
    list(GET pair 0 open)
    list(GET pair 1 close)
    string(LENGTH "${close}" close_length)
    while(TRUE)
      string(FIND "${text}" "${open}" start)
      if(start EQUAL -1)
        break()
      endif()
      string(SUBSTRING "${text}" ${start} -1 rest)
      string(FIND "${rest}" "${close}" length)
      if(length EQUAL -1)
        break()
      endif()
      math(EXPR end "${start} + ${length} + ${close_length}")
      string(SUBSTRING "${text}" 0 ${start} before)
      string(SUBSTRING "${text}" ${end} -1 after)
      set(text "${before}${after}")
    endwhile()
  endforeach()
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
  string(REGEX REPLACE "\n[ \t]*\n" "\n" text "${text}")
  string(REGEX REPLACE "^\n" "" text "${text}")
  file(WRITE ${file} "${text}")
endfunction()

function(glyphconsole_add_page target)
  cmake_parse_arguments(PARSE_ARGV 1 page "OFFLINE" "TITLE" "DATA;ICON;NEVER_WAIT")
  if(page_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "glyphconsole_add_page: unknown arguments ${page_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "glyphconsole_add_page(${target}): a page is built with Emscripten "
                        "(emcmake cmake ...)")
  endif()
  get_property(web_dir GLOBAL PROPERTY glyphconsole_web_dir)
  get_property(offline_script GLOBAL PROPERTY glyphconsole_offline_script)
  if(NOT page_TITLE)
    set(page_TITLE ${target})
  endif()
  if(NOT page_ICON)
    set(page_ICON ${web_dir}/glyphconsole-192.png)
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  # Read by the library's link options (ASYNCIFY's list of what never waits).
  set_property(TARGET ${target} PROPERTY GLYPHCONSOLE_NEVER_WAIT ${page_NEVER_WAIT})

  # The page's head: the title, the icons and, offline, the manifest; its
  # end: the service worker's registration.
  string(REPLACE "&" "&amp;" title_html "${page_TITLE}")
  string(REPLACE "<" "&lt;" title_html "${title_html}")
  set(head "<title>${title_html}</title>")
  set(icons_json)
  set(later_files)
  set(page_files ${target}.html ${target}.js ${target}.wasm)
  foreach(icon IN LISTS page_ICON)
    get_filename_component(icon ${icon} ABSOLUTE)
    glyphconsole_png_size(size ${icon})
    get_filename_component(name ${icon} NAME)
    # The page links its first icon (a browser fetches one); the manifest
    # names them all.
    if(NOT head MATCHES "rel=\"icon\"")
      string(APPEND head "\n<link rel=\"icon\" type=\"image/png\" sizes=\"${size}\" href=\"${name}\">")
    endif()
    list(APPEND icons_json "{\"src\": \"${name}\", \"sizes\": \"${size}\", \"type\": \"image/png\"}")
    # The page shows the first; the others only an installing browser asks
    # for.
    list(LENGTH icons_json icons)
    if(icons GREATER 1)
      list(APPEND later_files ${name})
    else()
      list(APPEND page_files ${name})
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${icon} $<TARGET_FILE_DIR:${target}>/${name})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${icon})
  endforeach()
  set(tail)
  if(page_OFFLINE)
    string(APPEND head "\n<link rel=\"manifest\" href=\"${target}.webmanifest\">"
                       "\n<meta name=\"theme-color\" content=\"#000000\">")
    string(APPEND tail "<script>glyphconsole.offline('${target}.sw.js');</script>")
  endif()
  set(shell ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.html)
  set(GLYPHCONSOLE_PAGE_HEAD "${head}")
  set(GLYPHCONSOLE_PAGE_TAIL "${tail}")
  configure_file(${web_dir}/page.html ${shell} @ONLY)
  glyphconsole_strip_comments(${shell})

  # Emscripten 3.1.6 fails minifying the page (it hands htmlmin a list).
  target_link_options(${target} PRIVATE --shell-file=${shell} -sMINIFY_HTML=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell})
  foreach(dir IN LISTS page_DATA)
    if(dir MATCHES "@")
      string(REGEX REPLACE "@.*" "" source "${dir}")
      string(REGEX REPLACE "^[^@]*@" "" packed "${dir}")
    else()
      set(source ${dir})
      get_filename_component(packed ${dir} NAME)
      set(packed /${packed})
    endif()
    get_filename_component(source ${source} ABSOLUTE)
    if(NOT IS_DIRECTORY ${source})
      message(FATAL_ERROR "glyphconsole_add_page(${target}): no directory ${source} to pack")
    endif()
    target_link_options(${target} PRIVATE "--preload-file=${source}@${packed}")
    file(GLOB_RECURSE packed_files CONFIGURE_DEPENDS ${source}/*)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed_files})
  endforeach()
  if(page_DATA)
    list(APPEND page_files ${target}.data)
  endif()

  if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    # What a Release build gives.
    target_compile_options(${target} PRIVATE -O3)
    target_compile_definitions(${target} PRIVATE NDEBUG)
    target_link_options(${target} PRIVATE -O3)
  endif()
  set(node_path)
  if(glyphconsole_NODE_MODULES)
    set(node_path ${glyphconsole_NODE_MODULES})
    if(DEFINED ENV{NODE_PATH})
      string(APPEND node_path ":$ENV{NODE_PATH}")
    endif()
    set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER
                 ${CMAKE_COMMAND} -E env NODE_PATH=${node_path})
  endif()
  # An optimised page's JavaScript with short local names; a build for a
  # debugger keeps them.
  set(terser ${EMSCRIPTEN_ROOT_PATH}/third_party/terser/terser.js)
  set(shorten)
  if(glyphconsole_NODE AND glyphconsole_NODE_MODULES AND EXISTS ${terser})
    set(shorten "$<$<NOT:$<CONFIG:Debug,RelWithDebInfo>>:${CMAKE_COMMAND};-E;env;NODE_PATH=${node_path};${glyphconsole_NODE};${web_dir}/shorten_names.js;${terser};$<TARGET_FILE_DIR:${target}>/${target}")
    add_custom_command(TARGET ${target} POST_BUILD COMMAND "${shorten}.js>" COMMAND_EXPAND_LISTS VERBATIM)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_dir}/shorten_names.js)
  endif()

  if(page_OFFLINE)
    list(JOIN icons_json ",\n    " icons_json)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.webmanifest)
    string(REPLACE "\\" "\\\\" title_json "${page_TITLE}")
    string(REPLACE "\"" "\\\"" title_json "${title_json}")
    file(CONFIGURE OUTPUT ${manifest} @ONLY CONTENT [[{
  "name": "@title_json@",
  "short_name": "@title_json@",
  "start_url": "@target@.html",
  "scope": "./",
  "display": "standalone",
  "background_color": "#000000",
  "theme_color": "#000000",
  "icons": [
    @icons_json@
  ]
}
]])
    list(APPEND page_files ${target}.webmanifest)
    list(JOIN page_files "," files)
    list(JOIN later_files "," later)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${manifest} $<TARGET_FILE_DIR:${target}>/
      COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:${target}> -DNAME=${target}
              -DFILES=${files} -DLATER=${later} -DTEMPLATE=${web_dir}/offline.js
              -P ${offline_script}
      VERBATIM)
    if(shorten)
      add_custom_command(TARGET ${target} POST_BUILD COMMAND "${shorten}.sw.js>" COMMAND_EXPAND_LISTS VERBATIM)
    endif()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_dir}/offline.js)
  endif()
endfunction()
