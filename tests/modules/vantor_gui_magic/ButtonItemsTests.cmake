vrx50_add_test(vantor_button_item_tests
    SOURCES
        modules/vantor_gui_magic/Items/ButtonItemHarness.cpp
        modules/vantor_gui_magic/Items/ImageButtonItemTest.cpp
        modules/vantor_gui_magic/Items/RadioButtonHandlerTest.cpp
        modules/vantor_gui_magic/Items/ToggleButtonItemTest.cpp
        modules/vantor_gui_magic/Items/TextButtonComboBoxTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
