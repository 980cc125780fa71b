# `cmake --install` into a temporary prefix: the program folder with the
# program, its default settings file, the supplied database file and the
# report templates, the start command, the desktop entry and its icon.
# Run as: cmake -DBUILD=<build folder> -DPREFIX=<empty folder>
#               -DPROGRAMMA=<program folder under the prefix> -DBIN=<bin> -DDATI=<share> -P installazione.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE uscita)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${uscita}")
endif()

foreach(f ${PROGRAMMA}/mestolix ${PROGRAMMA}/Pradimor.ini ${PROGRAMMA}/VorkanaFC.mdb
          ${PROGRAMMA}/Pradimor.pdf ${PROGRAMMA}/PradimorG.pdf ${PROGRAMMA}/jettext.so
          ${PROGRAMMA}/RicBianca.bmp ${PROGRAMMA}/archivio
          ${BIN}/mestolix ${DATI}/applications/mestolix.desktop
          ${DATI}/icons/hicolor/scalable/apps/mestolix.svg)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(GLOB modelli ${PREFIX}/${PROGRAMMA}/*.rpt ${PREFIX}/${PROGRAMMA}/archivio/*.rpt)
if(NOT modelli)
  message(FATAL_ERROR "no report template installed")
endif()

# The default settings file names no archive folder and no company: the
# user's own comes from it at the first start.
file(STRINGS ${PREFIX}/${PROGRAMMA}/Pradimor.ini archivi REGEX "^PercorsoArchivi=")
if(NOT archivi STREQUAL "PercorsoArchivi=")
  message(FATAL_ERROR "the installed settings file names an archive folder: ${archivi}")
endif()

file(STRINGS ${PREFIX}/${DATI}/applications/mestolix.desktop voci)
foreach(voce "[Desktop Entry]" "Type=Application" "Exec=mestolix" "Icon=mestolix")
  list(FIND voci "${voce}" i)
  if(i LESS 0)
    message(FATAL_ERROR "the desktop entry lacks ${voce}")
  endif()
endforeach()

# The start command finds the installed program folder from where it lies,
# wherever the prefix is, and makes the archive there on the first start
# (the program itself is not run: the command ends at its exec).
file(READ ${PREFIX}/${BIN}/mestolix comando)
string(REPLACE "exec \"$PROGRAM/mestolix\" \"$@\"" "echo \"$PROGRAM\"" prova "${comando}")
file(WRITE ${PREFIX}/${BIN}/prova-avvio "${prova}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MESTOLIX_ARCHIVE XDG_DATA_HOME=${PREFIX}/dati
                        sh ${PREFIX}/${BIN}/prova-avvio
                WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errore
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "the start command failed: ${errore}")
endif()
string(REGEX REPLACE ".*\n" "" cartella "${uscita}")
if(NOT EXISTS ${cartella}/mestolix)
  message(FATAL_ERROR "the start command looks for the program in ${cartella}")
endif()
if(NOT EXISTS ${PREFIX}/dati/Mestolix/Archivio/VorkanaFC.mdb)
  message(FATAL_ERROR "the start command made no archive")
endif()

# Every start runs the command: once the archive folder is complete it
# starts no other program on the way (a fork per report template cost a
# cook half a second before the splash). With no command to be found on
# the PATH it still gets to the program; started through a link, it finds
# the same program folder.
file(CREATE_LINK ${PREFIX}/${BIN}/prova-avvio ${PREFIX}/collegamento-avvio SYMBOLIC)
foreach(comando "PATH=${PREFIX}/nessun-comando;${PREFIX}/${BIN}/prova-avvio"
                "PATH=$ENV{PATH};${PREFIX}/collegamento-avvio")
  list(GET comando 0 percorso)
  list(GET comando 1 comando)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MESTOLIX_ARCHIVE XDG_DATA_HOME=${PREFIX}/dati
                          ${percorso} /bin/sh ${comando}
                  WORKING_DIRECTORY ${PREFIX}
                  RESULT_VARIABLE esito OUTPUT_VARIABLE uscita ERROR_VARIABLE errore
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT esito EQUAL 0 OR NOT uscita STREQUAL cartella)
    message(FATAL_ERROR "a start on a complete archive folder needs other programs (${comando}): ${errore} ${uscita}")
  endif()
endforeach()
