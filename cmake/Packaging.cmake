# Debian packages through CPack. Configure with -DCMAKE_INSTALL_PREFIX=/usr (for
# Debian's folders, lib/<arch> among them), build,
# then run `cpack -G DEB` in the build folder for three packages:
#   libtesmara6      the shared library and the translation catalogues
#   libtesmara6-dev  headers, CMake package, pkg-config file and the .so link
#   tesmara          the command and its man page
#   qml6-module-tesmara  the QML module Tesmara, when it is built
# Each installs with `apt-get install ./<file>.deb`, which also fetches Qt.
set(CPACK_PACKAGE_NAME tesmara)
set(CPACK_PACKAGE_VENDOR "Tesmara developers")
set(CPACK_PACKAGE_CONTACT "Tesmara developers <tesmara@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Left at CPack's own default, the common summary is not put before each
# package's description, whose first line is that package's summary.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
if(TESMARA_BUILD_TOOLS)
    list(APPEND CPACK_COMPONENTS_ALL Tool)
endif()
if(TESMARA_QML)
    list(APPEND CPACK_COMPONENTS_ALL Qml)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/tesmara")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtesmara6)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# Debian names ICU's runtime after its major version (libicu72).
string(REGEX MATCH "^[0-9]+" icu_major "${ICU_VERSION}")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6network6 (>= 6.4), libicu${icu_major}")
string(CONCAT CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Unit, data size and currency conversion library\n"
    "Converts amounts between units of measure, data sizes and currencies, with\n"
    "a built-in catalogue of 26 categories and 500 units, translated names and\n"
    "daily exchange rates downloaded on request.")
# A shlibs file for packages that link the library, and ldconfig on install
# and removal; any later 6.x satisfies them. The network module under
# <libdir>/tesmara6 and the QML plugin have no soname, being loaded by the
# library and by Qt: CPack's warnings that they stay out of the shlibs files
# are expected.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtesmara6-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtesmara6 (= ${PROJECT_VERSION}), qt6-base-dev (>= 6.4)")
string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "Unit, data size and currency conversion library (development files)\n"
    "Headers, CMake package (find_package(Tesmara6)) and pkg-config file\n"
    "(tesmara6) for building against libtesmara6.")

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME tesmara)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libtesmara6 (= ${PROJECT_VERSION}), libc6, libstdc++6, libqt6core6 (>= 6.4)")
string(CONCAT CPACK_DEBIAN_TOOL_DESCRIPTION
    "Command-line converter of units, data sizes and currencies\n"
    "The tesmara command converts amounts, lists categories and units as\n"
    "tables or JSON, and downloads the day's exchange rates.")

# Named as Debian names the QML modules of Qt 6; it installs into Qt's own
# QML folder, where every Qt Quick app finds it.
set(CPACK_DEBIAN_QML_PACKAGE_NAME qml6-module-tesmara)
set(CPACK_DEBIAN_QML_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_QML_PACKAGE_DEPENDS
    "libtesmara6 (= ${PROJECT_VERSION}), libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6qml6 (>= 6.4)")
string(CONCAT CPACK_DEBIAN_QML_DESCRIPTION
    "Unit, data size and currency conversion for Qt Quick apps\n"
    "The QML module Tesmara (import Tesmara): models of the categories and\n"
    "units with filtering as the user types, a converter, the reader of typed\n"
    "queries, and the exchange rates' date and update.")

include(CPack)
