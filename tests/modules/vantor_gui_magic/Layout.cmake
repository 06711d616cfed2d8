# Layout: the stylesheet cascade and the work styling costs, the decorator, containers, items and the
# embedded layouts, and style numbers and geometry that no layout should hold.
vrx50_add_test(vantor_layout_tests
    TESTS
        modules/vantor_gui_magic/Layout/ContainerLayoutTest.cpp asan
        modules/vantor_gui_magic/Layout/DecoratorTest.cpp asan
        modules/vantor_gui_magic/Layout/EmbeddedLayoutsTest.cpp asan
        modules/vantor_gui_magic/Layout/GuiItemTest.cpp asan
        modules/vantor_gui_magic/Layout/HostileGeometryTest.cpp asan
        modules/vantor_gui_magic/Layout/HostileNumbersTest.cpp asan
        modules/vantor_gui_magic/Layout/StyleWorkTest.cpp asan
        modules/vantor_gui_magic/Layout/StylesheetTest.cpp asan
    LIBRARIES vantor_test_support vrx50_resources)

# Display: edit mode through mouse events delivered to a window, as JUCE delivers them.
vrx50_add_test(vantor_layout_display_tests
    TESTS
        modules/vantor_gui_magic/Layout/EditModeMouseTest.cpp
    LIBRARIES vantor_test_support
    LABEL display)
