# The GUI state, the engine settings file, the application-data folder and the embedded resource lookup.
vrx50_add_test(vantor_state_tests
    TESTS
        modules/vantor_gui_magic/State/MagicGUIStateTest.cpp asan
        modules/vantor_gui_magic/State/ApplicationSettingsTest.cpp asan
        modules/vantor_gui_magic/Core/ResourcesTest.cpp asan
        modules/vantor_gui_magic/Core/ApplicationDataFolderTest.cpp asan
    LIBRARIES vantor_gui_magic vrx50_resources)
