# The engine's look-and-feels, painted into off-screen images.
vrx50_add_test(vantor_lookandfeel_tests
    SOURCES
        modules/vantor_gui_magic/PixelProbe.cpp
        modules/vantor_gui_magic/LookAndFeels/CustomSliderLookAndFeelTest.cpp
        modules/vantor_gui_magic/LookAndFeels/CustomProgressLookAndFeelTest.cpp
        modules/vantor_gui_magic/LookAndFeels/CustomSliderNoForeImageTest.cpp
        modules/vantor_gui_magic/LookAndFeels/CustomTextEditorTest.cpp
        modules/vantor_gui_magic/LookAndFeels/EngineLookAndFeelsTest.cpp
        modules/vantor_gui_magic/LookAndFeels/PopupMenuItemTest.cpp
        modules/vantor_gui_magic/LookAndFeels/SliderThumbImagesTest.cpp
        modules/vantor_gui_magic/LookAndFeels/CustomBarLookAndFeelTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
