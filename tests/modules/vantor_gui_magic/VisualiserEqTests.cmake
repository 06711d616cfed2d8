# The equaliser view: its queues take blocks from a producer thread, so they also run under the
# thread sanitizer ("tsan") and, for their buffers, the address sanitizer ("asan").
set(VRX50_EQ_TEST_LABELS ${VRX50_MEMORY_TEST_LABELS})
if(VRX50_SANITIZE STREQUAL "thread")
    set(VRX50_EQ_TEST_LABELS tsan)
endif()

vrx50_add_test(vantor_eq_tests
    SOURCES
        modules/vantor_gui_magic/Visualisers/EqAudioSourceTest.cpp
        modules/vantor_gui_magic/Visualisers/EqComponentTest.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_EQ_TEST_LABELS})

# Pictures of the equaliser on a window, fed from a producer thread.
vrx50_add_test(vantor_eq_render_tests
    SOURCES
        modules/vantor_gui_magic/Visualisers/EqComponentRenderTest.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic vrx50_platform
    LABELS display)
