# Third-party libraries, all from Debian packages (see scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)

# libcsv ships neither a pkg-config file nor a CMake package.
find_path(CSV_INCLUDE_DIR csv.h REQUIRED)
find_library(CSV_LIBRARY NAMES csv REQUIRED)
add_library(csv::csv UNKNOWN IMPORTED)
set_target_properties(csv::csv PROPERTIES
    IMPORTED_LOCATION "${CSV_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${CSV_INCLUDE_DIR}")

# SOCI 4 as Debian ships it: plain libraries, backends linked directly so that
# no backend has to be found at run time.
find_path(SOCI_INCLUDE_DIR soci/soci.h REQUIRED)
find_library(SOCI_CORE_LIBRARY NAMES soci_core REQUIRED)
find_library(SOCI_SQLITE3_LIBRARY NAMES soci_sqlite3 REQUIRED)
find_library(SOCI_POSTGRESQL_LIBRARY NAMES soci_postgresql REQUIRED)
find_library(SOCI_ODBC_LIBRARY NAMES soci_odbc REQUIRED)
add_library(soci::soci INTERFACE IMPORTED)
set_target_properties(soci::soci PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SOCI_INCLUDE_DIR};${SOCI_INCLUDE_DIR}/soci;/usr/include/postgresql"
    INTERFACE_LINK_LIBRARIES "${SOCI_SQLITE3_LIBRARY};${SOCI_POSTGRESQL_LIBRARY};${SOCI_ODBC_LIBRARY};${SOCI_CORE_LIBRARY};PkgConfig::SQLITE3;PkgConfig::LIBPQ;${CMAKE_DL_LIBS}")

# Qt 6 for the window front end (and only for it).
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
if(BRUGWERK_TESTS)
    find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
if(BRUGWERK_TESTS)
    find_package(GTest REQUIRED)
endif()
if(BRUGWERK_BENCH)
    find_package(benchmark REQUIRED)
endif()
