# The GUI state, the engine settings file and the embedded resource lookup.
vrx50_add_test(vantor_state_tests
    TESTS
        modules/vantor_gui_magic/General/MagicGUIStateTest.cpp asan
        modules/vantor_gui_magic/General/ApplicationSettingsTest.cpp asan
        modules/vantor_gui_magic/General/ResourcesTest.cpp asan
    LIBRARIES vantor_gui_magic)
