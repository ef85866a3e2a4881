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

# A test program that loads the built Fennrow.vst3 through JUCE's own VST3
# hosting, as a host does. It compiles the JUCE modules itself, since the
# shared code is built with the plug-in client's settings; with
# WITH_PLUGIN_SOURCES it also compiles the plug-in's own sources, to compare
# the module with the processor linked straight in. FENNROW_VST3_BUNDLE names
# the bundle folder, which is what a host is given.
function(fennrow_add_hosting_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_PLUGIN_SOURCES" "" "SOURCES")

    set(ownSources ${arg_SOURCES})

    if(arg_WITH_PLUGIN_SOURCES)
        list(TRANSFORM fennrowSources PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE pluginSources)
        list(APPEND ownSources ${pluginSources})
    endif()

    add_executable(${target} ${ownSources})

    # Warnings for our own code only; JUCE and the VST3 SDK keep their own settings.
    set_source_files_properties(${ownSources} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS
        "$<TARGET_PROPERTY:juce::juce_recommended_warning_flags,INTERFACE_COMPILE_OPTIONS>")

    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/Source")

    target_link_libraries(${target} PRIVATE
        FennrowAssets
        fennrow::system_libraries
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_recommended_config_flags
        GTest::gtest)

    target_compile_definitions(${target} PRIVATE
        FENNROW_VST3_BUNDLE="$<GENEX_EVAL:$<TARGET_PROPERTY:Fennrow_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        JUCE_PLUGINHOST_VST3=1
        JUCE_STANDALONE_APPLICATION=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        # Some changes of the hosted plug-in (latency) arrive asynchronously,
        # so the tests pump the message loop while they wait.
        JUCE_MODAL_LOOPS_PERMITTED=1)

    add_dependencies(${target} Fennrow_VST3)
endfunction()

# The plug-in's own code compiled straight into a program of a separate project
# (the sanitizer builds), which must compile every line, JUCE included, with
# its own flags.
function(fennrow_compile_plugin_into target root)
    file(GLOB_RECURSE pluginSources CONFIGURE_DEPENDS "${root}/Source/*.cpp")
    target_sources(${target} PRIVATE ${pluginSources})
    target_include_directories(${target} PRIVATE "${root}/Source")

    target_compile_definitions(${target} PRIVATE
        JUCE_STANDALONE_APPLICATION=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=0)
endfunction()
