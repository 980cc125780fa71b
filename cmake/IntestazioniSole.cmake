# Every header of src/ compiles on its own: a source that includes it first
# builds, whatever it includes next. The check is a target of the default
# build (so ./scripts/test.sh and CI run it): one generated source a header,
# holding only its #include, compiled with the include paths and definitions
# of the program's libraries and Qt's, without the precompiled Qt headers
# (they would hide a missing include) and without batching (a batch would
# lend one header the includes of another). The sources are compiled in
# parallel, unoptimised, and the compiler cache keeps the unchanged ones.
# -DMESTOLIX_CONTROLLO_INTESTAZIONI=OFF leaves it out of a build.
option(MESTOLIX_CONTROLLO_INTESTAZIONI "Compile every header of src/ on its own in the default build" ON)

function(mestolix_controllo_intestazioni)
  file(GLOB_RECURSE intestazioni CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/*.h)
  list(SORT intestazioni)
  set(cartella ${CMAKE_BINARY_DIR}/intestazioni_sole)
  set(sorgenti "")
  foreach(h IN LISTS intestazioni)
    string(MAKE_C_IDENTIFIER "${h}" nome)
    set(cpp ${cartella}/${nome}.cpp)
    # written only when its text changes: an unchanged one is not rebuilt
    file(CONFIGURE OUTPUT ${cpp} CONTENT "#include \"${h}\"\n" @ONLY)
    list(APPEND sorgenti ${cpp})
  endforeach()
  # the sources of headers that went away
  file(GLOB vecchi ${cartella}/*.cpp)
  foreach(v IN LISTS vecchi)
    if(NOT v IN_LIST sorgenti)
      file(REMOVE ${v})
    endif()
  endforeach()

  add_library(intestazioni_sole OBJECT ${sorgenti})
  set_target_properties(intestazioni_sole PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
  target_compile_options(intestazioni_sole PRIVATE -O0)
  # The libraries give their include paths and definitions, and the forms
  # they generate (ui_*.h) are found in their own generated folders: linked,
  # each library's generation runs before any header is compiled.
  mestolix_bersagli_cartella(${CMAKE_SOURCE_DIR}/src bersagli)
  foreach(b IN LISTS bersagli)
    get_target_property(tipo ${b} TYPE)
    if(NOT tipo STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    target_link_libraries(intestazioni_sole PRIVATE ${b})
    get_target_property(autouic ${b} AUTOUIC)
    if(autouic)
      get_target_property(cartellaBinaria ${b} BINARY_DIR)
      target_include_directories(intestazioni_sole PRIVATE ${cartellaBinaria}/${b}_autogen/include)
    endif()
  endforeach()
endfunction()

if(MESTOLIX_CONTROLLO_INTESTAZIONI)
  mestolix_controllo_intestazioni()
endif()
