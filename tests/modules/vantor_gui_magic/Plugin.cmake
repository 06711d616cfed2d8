# Plugin: the plug-in editor's size rules.
vrx50_add_test(vantor_plugin_tests
    TESTS
        modules/vantor_gui_magic/Plugin/EditorSizeTest.cpp asan
    LIBRARIES vantor_test_support)

# Display: the plug-in editor window on a processor derived from the engine's: its size, resize
# rules, last size and tool box.
vrx50_add_test(vantor_plugin_display_tests
    TESTS
        modules/vantor_gui_magic/Plugin/EditorWindowTest.cpp
    LIBRARIES vantor_test_support
    LABEL display)
