# The Debian package of the game (`cpack -G DEB` in the build tree): the
# `game` component alone, installed under /usr, its dependencies computed
# from the program by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornect)
set(CPACK_PACKAGE_VENDOR "The Vornect developers")
set(CPACK_PACKAGE_CONTACT "The Vornect developers <developers@vornect.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mine-clearing puzzle game on a glyph console")
set(CPACK_PACKAGE_DESCRIPTION
    "A 32 by 32 board hides a number of mines (64 at start, 1 to 1023 as you\n\
choose); uncover every cell that is not a mine to win. Each uncovered cell\n\
tells how many of its eight neighbours hold a mine; a right click flags a cell.\n\
The game is drawn entirely through a text-mode glyph console.")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)

# Only the game's files, whatever other components the project installs:
# a package made of components, here the one, takes only those listed (a
# package without components would take every install rule).
set(CPACK_COMPONENTS_ALL game)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
