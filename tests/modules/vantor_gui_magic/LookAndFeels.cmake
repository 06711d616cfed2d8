# LookAndFeels: the engine's look-and-feels, painted into off-screen images.
vrx50_add_test(vantor_lookandfeel_tests
    TESTS
        modules/vantor_gui_magic/LookAndFeels/CustomBarLookAndFeelTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/CustomProgressLookAndFeelTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/CustomSliderLookAndFeelTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/CustomSliderNoForeImageTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/CustomTextEditorTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/EngineLookAndFeelsTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/PopupMenuItemTest.cpp asan
        modules/vantor_gui_magic/LookAndFeels/SliderThumbImagesTest.cpp asan
    LIBRARIES vantor_test_support)
