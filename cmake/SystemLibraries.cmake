# Debian's JUCE leaves out its bundled zlib, libpng and libjpeg; the system's
# copies stand in for them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FENNROW_SYSLIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)

add_library(fennrow_system_libraries INTERFACE)
add_library(fennrow::system_libraries ALIAS fennrow_system_libraries)
target_link_libraries(fennrow_system_libraries INTERFACE PkgConfig::FENNROW_SYSLIBS)
