# The Debian package of the game (`cpack -G DEB` in the build tree): the
# `game` component and the package's own `debian` one, installed under /usr,
# its dependencies computed from the program by dpkg-shlibdeps.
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
# The licence: its text for the generators that show one, its SPDX identifier
# for those that record one (RPM's License field).
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_STRIP_FILES ON)

# What lintian is told about the package: each finding that is not a fault,
# with the reason. A component of its own, so that `cmake --install` of the
# game leaves it out.
install(FILES packaging/vornect.lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vornect COMPONENT debian)

# Only the game's files, whatever other components the project installs:
# a package made of components takes only those listed (a package without
# components would take every install rule).
set(CPACK_COMPONENTS_ALL game debian)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Option 4 speaks through a running speech-dispatcher, whose client library
# the game loads when speech is turned on; the game plays without it.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS speech-dispatcher)

include(CPack)
