vrx50_add_test(vantor_button_item_tests
    TESTS
        modules/vantor_gui_magic/Items/ImageButtonItemTest.cpp asan
        modules/vantor_gui_magic/Items/RadioButtonHandlerTest.cpp asan
        modules/vantor_gui_magic/Items/ToggleButtonItemTest.cpp asan
        modules/vantor_gui_magic/Items/TextButtonComboBoxTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/Items/ButtonItemHarness.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic)
