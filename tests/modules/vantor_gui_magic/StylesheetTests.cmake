# The stylesheet cascade, colour texts, the built-in style and the default layouts.
vrx50_add_test(vantor_stylesheet_tests
    SOURCES
        modules/vantor_gui_magic/Layout/StylesheetTest.cpp
        modules/vantor_gui_magic/Layout/DefaultLayoutTest.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
