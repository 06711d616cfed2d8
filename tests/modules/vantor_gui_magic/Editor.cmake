# Editor: the layout editor's pieces (file chooser, layout files, settings, key commands, the tree
# editor, the palette, the style property rows, the colour and gradient editors with their pictures
# in test-output/editor) and the edits they make. They read files and dropped text from anyone.
vrx50_add_test(vantor_editor_tests
    TESTS
        modules/vantor_gui_magic/Editor/ColourPanelsTest.cpp asan
        modules/vantor_gui_magic/Editor/ColourSwatchesTest.cpp asan
        modules/vantor_gui_magic/Editor/EditorSettingsTest.cpp asan
        modules/vantor_gui_magic/Editor/FileBrowserDialogTest.cpp asan
        modules/vantor_gui_magic/Editor/GUITreeEditorTest.cpp asan
        modules/vantor_gui_magic/Editor/GradientStopStripTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutEditBoundsTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutEditsTest.cpp asan
        modules/vantor_gui_magic/Editor/LayoutFileTest.cpp asan
        modules/vantor_gui_magic/Editor/PropertiesEditorTest.cpp asan
        modules/vantor_gui_magic/Editor/StyleColourRowsTest.cpp asan
        modules/vantor_gui_magic/Editor/StylePropertyRowsTest.cpp asan
        modules/vantor_gui_magic/Editor/ToolBoxKeyCommandsTest.cpp asan
        modules/vantor_gui_magic/Editor/ToolBoxTest.cpp asan
    LIBRARIES vantor_test_support)

# Display: the editor's windows. The tree editor, palette and style rows through mouse events
# delivered to a window's peer; the "New style class" dialog and the properties editor in the tool
# box; the tool box window beside an edited window (settings, docking, keys, load and save), the
# modal windows the editor opens and owns, and the edited window as the X server shows it (the
# test's own X connection plays a host).
vrx50_add_test(vantor_editor_display_tests
    TESTS
        modules/vantor_gui_magic/Editor/EditorMouseTest.cpp
        modules/vantor_gui_magic/Editor/OwnedModalWindowsTest.cpp
        modules/vantor_gui_magic/Editor/PropertiesEditorDialogTest.cpp
        modules/vantor_gui_magic/Editor/StylePropertyRowsMouseTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxOwnerTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxPropertiesTest.cpp
        modules/vantor_gui_magic/Editor/ToolBoxWindowTest.cpp
    LIBRARIES vantor_test_support
    LABEL display)

# The editor end to end: a window program with the tool box attached, driven with real X input.
add_executable(layout_editor_demo modules/vantor_gui_magic/Editor/demo/LayoutEditorDemo.cpp)
target_link_libraries(layout_editor_demo PRIVATE vantor_gui_magic vrx50_resources)

# Display, serial: the colour and gradient rows opening their call-outs in a window (JUCE closes a
# call-out box when another process's window takes the focus).
vrx50_add_test(vantor_editor_serial_tests
    TESTS modules/vantor_gui_magic/Editor/ColourRowsWindowTest.cpp
    LIBRARIES vantor_test_support
    LABEL display
    SERIAL)

# Display: the demo above on an X server of the test's own (Xvfb, xdotool, and openbox with wmctrl
# as its window manager), which also takes the tool box's pictures. Nothing of it is on the shared
# display, so it runs beside the other tests.
vrx50_add_test(vantor_editor_demo_display_tests
    TESTS modules/vantor_gui_magic/Editor/ToolBoxEndToEndTest.cpp
    LIBRARIES vantor_test_support vrx50_resources
    LABEL display
    DEFINITIONS LAYOUT_EDITOR_DEMO="$<TARGET_FILE:layout_editor_demo>"
    DEPENDS layout_editor_demo)
