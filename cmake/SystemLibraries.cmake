# Debian's JUCE leaves out its bundled zlib, libpng and libjpeg; the system's
# copies stand in for them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FENNROW_SYSLIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)

add_library(fennrow_system_libraries INTERFACE)
add_library(fennrow::system_libraries ALIAS fennrow_system_libraries)
target_link_libraries(fennrow_system_libraries INTERFACE PkgConfig::FENNROW_SYSLIBS)

# Links a test or benchmark program against the plug-in's shared code, which
# already holds the compiled JUCE modules: the program takes the same include
# paths and definitions instead of compiling JUCE a second time.
function(fennrow_use_shared_code target)
    target_link_libraries(${target} PRIVATE Fennrow)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Fennrow,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Fennrow,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:juce::juce_recommended_config_flags,INTERFACE_COMPILE_OPTIONS>)
endfunction()
