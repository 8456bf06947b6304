# Installs the game, all in the `game` component (the one the Debian package
# takes): a private directory holding the program and the data/ it reads
# beside itself, the command on the PATH, the manual page, the menu entry, the
# icons, the AppStream metadata, the copyright file and the changelog.
include(GNUInstallDirs)

set(VORNECT_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/vornect" CACHE STRING
    "Directory of the program and its data, relative to the install prefix")

install(TARGETS vornect RUNTIME DESTINATION ${VORNECT_INSTALL_DIR} COMPONENT game)
# A stripped install (the package's) also drops the .comment section, the
# compilers' version strings, which CMake's plain strip keeps; Debian's own
# tools strip it too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    set(program [[${VORNECT_INSTALL_DIR}/vornect]])
    cmake_path(ABSOLUTE_PATH program BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\")
    execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                            \"\$ENV{DESTDIR}\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT game)
install(DIRECTORY data/ DESTINATION ${VORNECT_INSTALL_DIR}/data COMPONENT game)

# The command is a relative symbolic link, so the installed tree can move (as
# the package's does from the staging root to /usr); the program finds its
# data through the link's target, the real path of its executable.
cmake_path(ABSOLUTE_PATH VORNECT_INSTALL_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
           OUTPUT_VARIABLE vornect_full_dir)
file(RELATIVE_PATH vornect_link_target ${CMAKE_INSTALL_FULL_BINDIR} ${vornect_full_dir}/vornect)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/command)
file(CREATE_LINK ${vornect_link_target} ${CMAKE_CURRENT_BINARY_DIR}/command/vornect SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/command/vornect
        DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

install(FILES packaging/vornect.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES packaging/example.vornect.Vornect.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)

# The changelog and the manual page as Debian wants them: gzip at its best
# compression, without a time stamp, so the same text makes the same file.
set(vornect_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(vornect_manpage ${CMAKE_CURRENT_BINARY_DIR}/vornect.6.gz)
add_custom_command(OUTPUT ${vornect_changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog > ${vornect_changelog}
  DEPENDS packaging/changelog)
add_custom_command(OUTPUT ${vornect_manpage}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/vornect.6 > ${vornect_manpage}
  DEPENDS packaging/vornect.6)
add_custom_target(vornect_gzipped ALL DEPENDS ${vornect_changelog} ${vornect_manpage})
install(FILES ${vornect_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
install(FILES ${vornect_manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
