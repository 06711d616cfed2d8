# The equaliser view: its queues take blocks from a producer thread, so they also run under the
# thread sanitizer ("tsan") and, for their buffers, the address sanitizer ("asan").
vrx50_add_test(vantor_eq_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/EqAudioSourceTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/EqComponentTest.cpp asan tsan
        modules/vantor_gui_magic/Items/EqComponentItemTest.cpp asan tsan
    HELPERS
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic)

# Pictures of the equaliser on a window, fed from a producer thread.
vrx50_add_test(vantor_eq_render_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/EqComponentRenderTest.cpp
    HELPERS
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic vrx50_platform
    LABEL display)
