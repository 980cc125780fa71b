# `cmake --install`: the program folder (the program, its default settings
# file, the supplied database file, the report templates and pictures, and
# in "archivio" those a new archive takes), a `mestolix` command that makes
# the archive on first use and starts the program, a desktop entry and its
# icon. The installed program folder is read-only for its users: the
# program keeps their settings in ~/.config/Mestolix/.

include(GNUInstallDirs)
set(MESTOLIX_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/mestolix)

# The start command, once for the build folder (scripts/run.sh) and once for
# an installation, which finds its program folder from where it lies.
set(MESTOLIX_AVVIO_PROGRAMMA ${MESTOLIX_PROGRAM_DIR})
configure_file(${CMAKE_SOURCE_DIR}/src/app/mestolix.in ${CMAKE_BINARY_DIR}/mestolix-avvio @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
file(RELATIVE_PATH MESTOLIX_BIN_A_PROGRAMMA /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${MESTOLIX_INSTALL_PROGRAM_DIR})
set(MESTOLIX_AVVIO_PROGRAMMA "\${QUI}/${MESTOLIX_BIN_A_PROGRAMMA}")
configure_file(${CMAKE_SOURCE_DIR}/src/app/mestolix.in ${CMAKE_BINARY_DIR}/install/mestolix @ONLY)

install(TARGETS mestolix RUNTIME DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/src/app/Pradimor.ini ${MESTOLIX_PROGRAM_DIR}/VorkanaFC.mdb
        DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/reports/program/ DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/reports/archive/ DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR}/archivio)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/mestolix DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/src/app/mestolix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/src/app/mestolix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The manuals beside the program, and the text collation for the sqlcipher
# shell (README: opening the archive without the program).
install(FILES ${MESTOLIX_PROGRAM_DIR}/Pradimor.pdf ${MESTOLIX_PROGRAM_DIR}/PradimorG.pdf
        DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR})
if(TARGET jettext)
  install(TARGETS jettext LIBRARY DESTINATION ${MESTOLIX_INSTALL_PROGRAM_DIR})
endif()
