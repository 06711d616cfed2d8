# The layout editor's pieces: file chooser, layout files, settings, key commands, the tree editor, the
# palette and the edits they make. They read files and dropped text from anyone, so they run under the
# sanitizers too.
vrx50_add_test(vantor_editor_tests
    TESTS
        modules/vantor_gui_magic/Editor/EditorSettingsTest.cpp asan
        modules/vantor_gui_magic/Editor/FileBrowserDialogTest.cpp asan
        modules/vantor_gui_magic/Editor/GUITreeEditorTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutEditsTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutEditBoundsTest.cpp asan
        modules/vantor_gui_magic/Editor/PropertiesEditorTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutFileTest.cpp asan
        modules/vantor_gui_magic/Editor/ToolBoxKeyCommandsTest.cpp asan
        modules/vantor_gui_magic/Editor/ToolBoxTest.cpp asan
        modules/vantor_gui_magic/Native/OwnedWindowLinkTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic)

# The tree editor and palette through mouse events delivered to a window, as JUCE delivers them.
vrx50_add_test(vantor_editor_mouse_tests
    TESTS
        modules/vantor_gui_magic/Editor/EditorMouseTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)

# The plug-in editor window on a processor derived from the engine's: its size, resize rules, last
# size and tool box. An editor is a component on a display.
vrx50_add_test(vantor_editor_window_tests
    TESTS
        modules/vantor_gui_magic/Plugin/EditorWindowTest.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)

# The style property rows of the properties editor: the value in force and its origin, edits, undo
# and redo, the choice menus and the class-list row.
vrx50_add_test(vantor_editor_rows_tests
    TESTS
        modules/vantor_gui_magic/Editor/StylePropertyRowsTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic)

# The properties editor's "New style class" dialog and the editor in the tool box, windows on the display.
vrx50_add_test(vantor_properties_window_tests
    TESTS
        modules/vantor_gui_magic/Editor/PropertiesEditorDialogTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxPropertiesTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)

# The style property rows' double-click and the mouse listener with callbacks, through a window's peer.
vrx50_add_test(vantor_editor_rows_mouse_tests
    TESTS
        modules/vantor_gui_magic/Editor/StylePropertyRowsMouseTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABEL display)

# The tool box window on the desktop beside an edited window: settings, docking, keys, load and save,
# and the modal windows the editor opens and owns, and the edited window it belongs to as the X
# server shows it (the test's own X connection plays a host).
find_package(X11 REQUIRED)
vrx50_add_test(vantor_toolbox_window_tests
    TESTS
        modules/vantor_gui_magic/Editor/ToolBoxWindowTest.cpp
        modules/vantor_gui_magic/Editor/OwnedModalWindowsTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxOwnerTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
        support/DisplayWindows.cpp
    LIBRARIES vantor_gui_magic X11::X11
    LABEL display)

# The colour and gradient editors: the stop strip, the swatches in the settings file (read from a file
# anyone may have written), the two panels with their pictures (test-output/editor) and the two rows.
vrx50_add_test(vantor_editor_colour_tests
    TESTS
        modules/vantor_gui_magic/Editor/ColourPanelsTest.cpp asan
        modules/vantor_gui_magic/Editor/ColourSwatchesTest.cpp asan
        modules/vantor_gui_magic/Editor/GradientStopStripTest.cpp asan
        modules/vantor_gui_magic/Editor/StyleColourRowsTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic)

# The colour and gradient rows opening their call-outs in a window, as JUCE shows them. Alone on the
# display: JUCE closes a call-out box when another process's window takes the focus.
vrx50_add_test(vantor_editor_colour_window_tests
    TESTS
        modules/vantor_gui_magic/Editor/ColourRowsWindowTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LABEL display
    SERIAL)

# The editor end to end: a window program with the tool box attached, driven with real X input on an
# X server of the test's own (Xvfb, xdotool, and openbox with wmctrl as its window manager); it also
# takes the tool box's pictures.
add_executable(layout_editor_demo modules/vantor_gui_magic/Editor/demo/LayoutEditorDemo.cpp)
target_link_libraries(layout_editor_demo PRIVATE vantor_gui_magic vrx50_resources)

vrx50_add_test(vantor_toolbox_end_to_end_tests
    TESTS
        modules/vantor_gui_magic/Editor/ToolBoxEndToEndTest.cpp
    HELPERS
        modules/vantor_gui_magic/ScreenGrab.cpp
        support/DisplayWindows.cpp
        support/PrivateXServer.cpp
    LIBRARIES vantor_gui_magic vrx50_resources X11::X11
    LABEL display
    DEFINITIONS LAYOUT_EDITOR_DEMO="$<TARGET_FILE:layout_editor_demo>"
    DEPENDS layout_editor_demo
    SERIAL)
