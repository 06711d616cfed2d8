vrx50_add_test(vantor_value_item_tests
    SOURCES
        modules/vantor_gui_magic/Items/SliderItemTest.cpp
        modules/vantor_gui_magic/Items/LabelItemTest.cpp
        modules/vantor_gui_magic/Items/ProgressBarItemTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
