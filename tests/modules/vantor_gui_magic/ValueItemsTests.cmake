vrx50_add_test(vantor_value_item_tests
    TESTS
        modules/vantor_gui_magic/Items/SliderItemTest.cpp asan
        modules/vantor_gui_magic/Items/LabelItemTest.cpp asan
        modules/vantor_gui_magic/Items/ProgressBarItemTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic)
