# The GUI state, the engine settings file and the embedded resource lookup.
vrx50_add_test(vantor_state_tests
    SOURCES
        modules/vantor_gui_magic/General/MagicGUIStateTest.cpp
        modules/vantor_gui_magic/General/ApplicationSettingsTest.cpp
        modules/vantor_gui_magic/General/ResourcesTest.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
