# Compiles the JUCE modules once, into one static library that the program and every test binary link.
# The modules are linked PRIVATE so their sources land here only; their include directories and
# compile definitions are re-exported so consumers see the same configuration.

add_library(vrx50_juce STATIC)

target_link_libraries(vrx50_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_cryptography
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
        juce::juce_dsp
    PUBLIC
        juce::juce_recommended_config_flags
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        juce::pkgconfig_JUCE_CURL_LINUX_DEPS
        juce::pkgconfig_JUCE_BROWSER_LINUX_DEPS)

target_compile_definitions(vrx50_juce
    PUBLIC
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_USE_DARK_SPLASH_SCREEN=1
        JUCE_REPORT_APP_USAGE=0
        JUCE_WEB_BROWSER=1
        JUCE_USE_CURL=1
        JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
        JUCE_INCLUDE_PNGLIB_CODE=0
        JUCE_INCLUDE_JPEGLIB_CODE=0
        JUCE_INCLUDE_ZLIB_CODE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        # Tests drive the message loop with runDispatchLoopUntil, which only exists with modal loops;
        # the library is shared by program and tests, so both are compiled with it.
        JUCE_MODAL_LOOPS_PERMITTED=1)

target_include_directories(vrx50_juce INTERFACE
    $<TARGET_PROPERTY:vrx50_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vrx50_juce INTERFACE
    $<TARGET_PROPERTY:vrx50_juce,COMPILE_DEFINITIONS>)

# Fuzz builds instrument our own code only: JUCE's units stay as they are, which keeps them quick.
if(VRX50_FUZZ)
    target_compile_options(vrx50_juce PRIVATE -fno-sanitize=all -fsanitize-coverage=0)
endif()

# Under UndefinedBehaviorSanitizer JUCE's own units keep AddressSanitizer but are not checked for
# undefined behaviour: they shift negative values (ZIP dates) and hand null to memcmp for empty
# blocks, which would stop every run on JUCE's account rather than ours.
if(VRX50_SANITIZE MATCHES "undefined")
    target_compile_options(vrx50_juce PRIVATE -fno-sanitize=undefined)
endif()
