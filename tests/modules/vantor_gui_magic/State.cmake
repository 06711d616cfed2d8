# State: the GUI state, the engine settings file and the processor state with its parameters, MIDI
# mapping, saving and restoring (hosts call those from their own threads: also under ThreadSanitizer).
vrx50_add_test(vantor_state_tests
    TESTS
        modules/vantor_gui_magic/State/ApplicationSettingsTest.cpp asan
        modules/vantor_gui_magic/State/MagicGUIStateTest.cpp asan
        modules/vantor_gui_magic/State/MagicProcessorStateTest.cpp asan tsan
    LIBRARIES vantor_test_support vrx50_resources)
