# Fails when a source file includes a header of a layer it may not use, or
# Qt outside the window front end. Run by CTest as "layers":
#   cmake -DSOURCE_DIR=<checkout>/src -P CheckLayers.cmake
#
# Who may include whom (folders under src/):
#   base     nothing of ours
#   db       nothing of ours
#   saldo    base
#   server   saldo, db, base
#   engine   saldo, db, base
#   sources  engine, base
#   modes    engine, saldo, db (the run's query), base; never server
#   frontends/<x>  everything but server
#   main.cpp and the tools in <layer>/tool/  anything
# Only frontends/window may include Qt.

cmake_minimum_required(VERSION 3.25)

set(allowed_base "base")
set(allowed_db "db")
set(allowed_saldo "saldo;base")
set(allowed_server "server;saldo;db;base")
set(allowed_engine "engine;saldo;db;base")
set(allowed_sources "sources;engine;base")
set(allowed_modes "modes;engine;saldo;db;base")
set(allowed_frontends "frontends;modes;sources;engine;saldo;db;base")

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    set(is_tool FALSE)
    if(file MATCHES "/tool/")
        set(is_tool TRUE)
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*[<\"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>\"]*)[>\"]")
            if(NOT file MATCHES "^frontends/window/")
                list(APPEND violations "${file}: Qt (${CMAKE_MATCH_1}) buiten frontends/window")
            endif()
            continue()
        endif()
        if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(header "${CMAKE_MATCH_1}")
        if(NOT EXISTS "${SOURCE_DIR}/${header}")
            continue()  # a header beside the file or of a library
        endif()
        string(REGEX MATCH "^[^/]+" target "${header}")
        if(is_tool OR file STREQUAL "main.cpp")
            continue()
        endif()
        if(NOT DEFINED allowed_${layer})
            list(APPEND violations "${file}: onbekende laag ${layer}")
            continue()
        endif()
        if(NOT target IN_LIST allowed_${layer})
            list(APPEND violations "${file}: ${layer} mag ${header} niet gebruiken")
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Laaggrenzen overschreden:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Laaggrenzen: ${count} bestanden gecontroleerd, geen overschrijdingen.")
