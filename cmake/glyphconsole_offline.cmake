# Writes a page's service worker: cmake -DDIR=... -DNAME=... -DFILES=a,b,...
# [-DLATER=c,...] -DTEMPLATE=offline.js -P glyphconsole_offline.cmake, run
# after the page is linked (glyphconsole_add_page's OFFLINE). FILES are kept
# on the first visit, LATER when a browser first asks for them. Its version
# is a hash of all of them, so that the worker changes exactly when one does.
set(hashes)
foreach(list FILES LATER)
  string(REPLACE "," ";" files "${${list}}")
  set(quoted)
  foreach(file IN LISTS files)
    if(NOT EXISTS ${DIR}/${file})
      message(FATAL_ERROR "glyphconsole_offline: no ${DIR}/${file}")
    endif()
    file(SHA256 ${DIR}/${file} hash)
    string(APPEND hashes "${file} ${hash}\n")
    list(APPEND quoted "'${file}'")
  endforeach()
  list(JOIN quoted ", " ${list})
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
configure_file(${TEMPLATE} ${DIR}/${NAME}.sw.js @ONLY)
# Its comments are for whoever reads the template.
file(READ ${DIR}/${NAME}.sw.js text)
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
string(REGEX REPLACE "^\n" "" text "${text}")
file(WRITE ${DIR}/${NAME}.sw.js "${text}")
