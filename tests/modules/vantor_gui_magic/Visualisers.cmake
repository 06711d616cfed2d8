# Visualisers: the plot, level and equaliser sources and views. Their buffers, ring indexes and
# queues take blocks from a producer thread while they are drawn: also under ThreadSanitizer.
vrx50_add_test(vantor_visualiser_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/EqAudioSourceTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/EqComponentTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/PlotProducerThreadTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/PlotSourcesTest.cpp asan tsan
        modules/vantor_gui_magic/Visualisers/PlotViewsTest.cpp asan
    LIBRARIES vantor_test_support)

# Display: the views and the equaliser in windows, fed with known signals from a producer thread;
# pictures in test-output/visualisers.
vrx50_add_test(vantor_visualiser_display_tests
    TESTS
        modules/vantor_gui_magic/Visualisers/EqComponentRenderTest.cpp
        modules/vantor_gui_magic/Visualisers/VisualisersRenderTest.cpp
    LIBRARIES vantor_test_support vrx50_platform
    LABEL display)
