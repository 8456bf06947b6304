# Writes a page's service worker: cmake -DDIR=... -DNAME=... -DFILES=a,b,...
# -DTEMPLATE=offline.js -P glyphconsole_offline.cmake, run after the page is
# linked (glyphconsole_add_page's OFFLINE). Its version is a hash of the
# page's files, so that the worker changes exactly when one of them does.
string(REPLACE "," ";" files "${FILES}")
set(hashes)
set(quoted)
foreach(file IN LISTS files)
  if(NOT EXISTS ${DIR}/${file})
    message(FATAL_ERROR "glyphconsole_offline: no ${DIR}/${file}")
  endif()
  file(SHA256 ${DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
list(JOIN quoted ", " FILES)
configure_file(${TEMPLATE} ${DIR}/${NAME}.sw.js @ONLY)
# Its comments are for whoever reads the template.
file(READ ${DIR}/${NAME}.sw.js text)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${DIR}/${NAME}.sw.js "${text}")
