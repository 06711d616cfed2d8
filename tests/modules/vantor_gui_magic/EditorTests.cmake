# The layout editor's pieces: file chooser, layout files, settings and key commands. They read files
# from anyone, so they run under the sanitizers too.
vrx50_add_test(vantor_editor_tests
    SOURCES
        modules/vantor_gui_magic/Editor/EditorSettingsTest.cpp
        modules/vantor_gui_magic/Editor/FileBrowserDialogTest.cpp
        modules/vantor_gui_magic/Editor/LayoutFileTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxKeyCommandsTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
