# The plot and level sources: buffers, ring indexes and scales, and a producer thread feeding them
# while they are drawn. They run in the AddressSanitizer build ("asan") and the ThreadSanitizer
# build ("tsan") as well as in the normal one.
vrx50_add_test(vantor_plot_source_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/PlotSourcesTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/PlotProducerThreadTest.cpp asan tsan
    LIBRARIES vantor_gui_magic)
# The "Plot" and "Meter" items and their views, painted off-screen.
vrx50_add_test(vantor_plot_view_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/PlotViewsTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic)
# The views in a window under the display, fed with known signals; pictures in test-output/visualisers.
vrx50_add_test(vantor_visualiser_render_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/VisualisersRenderTest.cpp
    HELPERS
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)
