# Shared build helpers: one static library a source folder, one Qt Test
# executable a test file, one Google Benchmark executable a bench file.

# A precompiled header of the Qt headers every layer uses, built once and
# reused by every library; the test programs share a second one that adds
# Qt Test's headers.
add_library(mestolix_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(mestolix_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
# The same definitions as the libraries, or the compiler refuses the header.
target_compile_definitions(mestolix_pch PUBLIC SQLITE_HAS_CODEC)
target_precompile_headers(mestolix_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
set_target_properties(mestolix_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# Qt Test defines the test's source and build folders on every compile line,
# which differ from folder to folder, so no precompiled header could be shared
# by tests of two folders. They only serve QFINDTESTDATA, which no test uses:
# the tests find their files through MESTOLIX_SOURCE_DIR.
get_target_property(_definizioni_test Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _definizioni_test EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_definizioni_test}")

# The checked build runs several times slower: its tests' time limits grow
# with it (CTest's own timeout, and through the environment the limits
# tests/support/Tempi.h gives).
if(MESTOLIX_SANITIZERS)
  set(MESTOLIX_FATTORE_TEMPO 4)
else()
  set(MESTOLIX_FATTORE_TEMPO 1)
endif()
add_library(mestolix_pch_test STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(mestolix_pch_test PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Test)
target_compile_definitions(mestolix_pch_test PUBLIC SQLITE_HAS_CODEC
    MESTOLIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    MESTOLIX_PROGRAM_DIR="${MESTOLIX_PROGRAM_DIR}")
target_precompile_headers(mestolix_pch_test PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_test.h)
# A test's own code is optimised lightly: what it tests is the libraries'
# code, built as the program is, and the heavy optimisation of a test's own
# code costs a good part of its compile. The header is built the same way, or
# the compiler refuses it.
# Only the Release build (the scripts' build) is lightened; a Debug or
# RelWithDebInfo build keeps its own optimisation for the tests too.
set(MESTOLIX_OTTIMIZZAZIONE_TEST -O1 CACHE STRING
    "Optimisation of the tests' own code in a Release build (empty: as the libraries)")
set(MESTOLIX_OTT_TEST "$<$<CONFIG:Release>:${MESTOLIX_OTTIMIZZAZIONE_TEST}>")
# The test programs are linked by gold (in binutils, beside the default
# linker): a test links the static libraries in under a third of the time.
# The program itself is linked as before.
find_program(MESTOLIX_GOLD ld.gold)
target_compile_options(mestolix_pch_test PRIVATE ${MESTOLIX_OTT_TEST})
set_target_properties(mestolix_pch_test PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

function(mestolix_use_pch target)
  if(NOT MESTOLIX_NO_PCH)
    target_precompile_headers(${target} REUSE_FROM mestolix_pch)
  endif()
endfunction()

# Each library compiles its sources in batches, one compile a batch: a compile
# of one source is mostly the headers it reads, which a batch reads once.
# -DMESTOLIX_UNITY=OFF compiles them one by one (quicker after editing one file).
option(MESTOLIX_UNITY "Compile each library's sources in batches" ON)
set(MESTOLIX_UNITY_BATCH 8 CACHE STRING "Sources a batch (0: all of a library's sources in one)")
# Sources compiled on their own: each gives a file-local name (a constant, a
# helper) that another source of its library gives too, which one batch
# cannot hold twice, or declares a class over a file-local type, which the
# compiler warns of when the file is read as part of a batch.
set(MESTOLIX_DA_SOLI
  exchange/Importazione.cpp lists/ArchivioLista.cpp menus/MenuScheda.cpp
  platform/dao/jetvalues.cpp platform/dao/recordset.cpp
  printing/SchedeRicette.cpp printing/StampePopUp.cpp quotes/SelMenu.cpp
  recipes/RicetteFoto.cpp recipes/RicetteIngredienti.cpp recipes/RicetteSchede.cpp
  reference/ArchivioTabelle.cpp reference/ArchivioTabelleInfo.cpp reference/Rubrica.cpp
  search/Ricerca.cpp
  settings/ArchivioAssistenza.cpp settings/CopieSicurezza.cpp settings/FrmAppunti.cpp
  sheets/SchedaCoperti.cpp sheets/SchedaGara.cpp)

# mestolix_library(<name> [DEPENDS <targets...>])
# Every .cpp/.ui/.qrc under the calling folder is part of the library.
function(mestolix_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport ${ARG_DEPENDS})
  target_compile_definitions(${name} PUBLIC SQLITE_HAS_CODEC)
  mestolix_use_pch(${name})
  if(MESTOLIX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
        UNITY_BUILD_BATCH_SIZE ${MESTOLIX_UNITY_BATCH})
    foreach(f ${MESTOLIX_DA_SOLI})
      if(EXISTS ${CMAKE_SOURCE_DIR}/src/${f})
        set_source_files_properties(${CMAKE_SOURCE_DIR}/src/${f}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# mestolix_test_moc(<target> <source.cpp>)
# A test's only meta-object input is the class in its own file, which includes
# "<name>.moc". moc is run on that file alone: given the target's include path
# it would read every Qt and system header the file includes (thousands of
# files, seconds a test) for an output that does not change.
function(mestolix_test_moc target source)
  get_filename_component(name ${source} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(out ${dir}/${name}.moc)
  add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND Qt6::moc ${source} -o ${out}
      DEPENDS ${source} Qt6::moc
      COMMENT "moc ${name}.cpp"
      VERBATIM)
  set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${dir})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# A real X server a test can be run under, at the screen a kitchen's
# smallest laptop has (xvfb-run, from the xvfb package).
find_program(MESTOLIX_XVFB_RUN xvfb-run)

# mestolix_test(<source.cpp> LIBS <targets...> [GUI] [XVFB])
# The test is named after its file; GUI tests run on the offscreen platform,
# XVFB ones on the xcb platform under a 1024 x 720 X server when xvfb-run is
# installed (offscreen otherwise).
function(mestolix_test source)
  cmake_parse_arguments(ARG "GUI;XVFB" "" "LIBS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
      MESTOLIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      MESTOLIX_PROGRAM_DIR="${MESTOLIX_PROGRAM_DIR}")
  if(ARG_XVFB AND MESTOLIX_XVFB_RUN)
    add_test(NAME ${name} COMMAND ${MESTOLIX_XVFB_RUN} --auto-servernum
             "--server-args=-screen 0 1024x720x24 -nolisten tcp" $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  # The Qt and Qt Test headers come precompiled, for a test of the program's
  # libraries (they bring Qt Gui and Widgets; a test of Qt Core alone has no
  # such headers).
  set(progetto ${ARG_LIBS})
  list(FILTER progetto EXCLUDE REGEX "^Qt6::")
  if(progetto AND NOT MESTOLIX_NO_PCH)
    target_precompile_headers(${name} REUSE_FROM mestolix_pch_test)
  endif()
  target_compile_options(${name} PRIVATE ${MESTOLIX_OTT_TEST})
  if(MESTOLIX_GOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE -fuse-ld=gold)
  endif()
  mestolix_test_moc(${name} ${source})
  set(piattaforma offscreen)
  set(tempo 300)
  if(ARG_XVFB AND MESTOLIX_XVFB_RUN)
    set(piattaforma xcb)
    set(tempo 600)
  endif()
  mestolix_test_tempo(${name} ${tempo} QT_QPA_PLATFORM=${piattaforma} LC_ALL=C.UTF-8)
endfunction()

# mestolix_test_tempo(<test> <seconds> <VAR=value...>)
# The time a test may take, with its environment. Qt Test stops a test
# function after five minutes of its own; on a loaded machine (a disk slow
# to sync, two busy cores) one function of a window sweep may need longer,
# so each function may take the test's whole time, and CTest's timeout is
# the one that stops it.
function(mestolix_test_tempo name secondi)
  math(EXPR secondi "${secondi} * ${MESTOLIX_FATTORE_TEMPO}")
  math(EXPR millisecondi "${secondi} * 1000")
  set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${ARGN};QTEST_FUNCTION_TIMEOUT=${millisecondi};MESTOLIX_FATTORE_TEMPO=${MESTOLIX_FATTORE_TEMPO}"
      TIMEOUT ${secondi})
endfunction()

# mestolix_bench(<source.cpp> LIBS <targets...> [SUITE_ARGS <arguments...>])
# SUITE_ARGS: what the test suite's run adds (a filter leaving out a
# benchmark the suite's machine cannot run).
function(mestolix_bench source)
  cmake_parse_arguments(ARG "" "" "LIBS;SUITE_ARGS" ${ARGN})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  # The libraries' precompiled Qt headers: a benchmark reads the same ones.
  mestolix_use_pch(${name})
  # The suite runs each benchmark once, at one iteration, for its own check
  # (what it timed against what it expects): a rule changed under a
  # benchmark's model fails the suite instead of a later timing run. The
  # program fails when a check stopped a benchmark (bench/support/EsitoBenchmark.h).
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.000000001 ${ARG_SUITE_ARGS})
  mestolix_test_tempo(${name} 300 QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 MESTOLIX_BENCH_UNA_VOLTA=1)
endfunction()

# Adds every listed sub-folder of the calling folder that has a CMakeLists.txt,
# so areas can appear one at a time.
function(mestolix_add_existing)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# mestolix_test_folder(LIBS <targets...>)
# Registers every tst_*.cpp of the calling folder as a test linked with LIBS.
function(mestolix_test_folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(t ${tests})
    mestolix_test(${t} LIBS ${ARG_LIBS})
  endforeach()
endfunction()

# The subsystems that may register themselves with the main window, in the
# order they build on each other.
set(MESTOLIX_SOTTOSISTEMI costing products recipes menus printing quotes lists warehouse
    reference search analysis sheets wizards exchange settings)

# mestolix_registrazioni(<target>)
# Registrazioni.cpp finds the subsystems by __has_include, which a compiler
# cache does not see: a header that appears leaves the source and the headers
# it read unchanged, and a cached object without the new subsystem would be
# reused. The list of the subsystems present goes on the compile line, so the
# object is built again whenever the list changes.
function(mestolix_registrazioni target)
  set(presenti "")
  foreach(dir ${MESTOLIX_SOTTOSISTEMI})
    if(EXISTS ${CMAKE_SOURCE_DIR}/src/${dir}/Registra.h)
      list(APPEND presenti ${dir})
    endif()
  endforeach()
  list(JOIN presenti "," elenco)
  target_compile_definitions(${target} PRIVATE MESTOLIX_SOTTOSISTEMI="${elenco}")
endfunction()

# mestolix_sottosistemi(<target>)
# Links every subsystem library that exists into target, as the program does,
# with the list of the present ones for Registrazioni.cpp.
function(mestolix_sottosistemi target)
  foreach(lib ${MESTOLIX_SOTTOSISTEMI})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  mestolix_registrazioni(${target})
endfunction()
