# The layout editor's tree editor, palette and edits.
vrx50_add_test(vantor_editor_tests
    SOURCES
        modules/vantor_gui_magic/Editor/LayoutEditsTest.cpp
        modules/vantor_gui_magic/Editor/GUITreeEditorTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})

# The tree editor and palette through mouse events delivered to a window, as JUCE delivers them.
vrx50_add_test(vantor_editor_mouse_tests
    SOURCES
        modules/vantor_gui_magic/Editor/EditorMouseTest.cpp
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABELS display)
