# The plot and level sources: buffers, ring indexes and scales, and a producer thread feeding them
# while they are drawn. They run in the AddressSanitizer build ("asan") and the ThreadSanitizer
# build ("tsan") as well as in the normal one.
set(VRX50_PLOT_SOURCE_TEST_LABELS ${VRX50_MEMORY_TEST_LABELS})
if(VRX50_SANITIZE STREQUAL "thread")
    set(VRX50_PLOT_SOURCE_TEST_LABELS tsan)
endif()
vrx50_add_test(vantor_plot_source_tests
    SOURCES
        modules/vantor_gui_magic/Visualisers/PlotSourcesTest.cpp
        modules/vantor_gui_magic/Visualisers/PlotProducerThreadTest.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_PLOT_SOURCE_TEST_LABELS})
# The "Plot" and "Meter" items and their views, painted off-screen.
vrx50_add_test(vantor_plot_view_tests
    SOURCES
        modules/vantor_gui_magic/Visualisers/PlotViewsTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
# The views in a window under the display, fed with known signals; pictures in test-output/visualisers.
vrx50_add_test(vantor_visualiser_render_tests
    SOURCES
        modules/vantor_gui_magic/Visualisers/VisualisersRenderTest.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABELS display)
