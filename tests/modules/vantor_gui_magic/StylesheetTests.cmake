# The stylesheet cascade, colour texts, the built-in style and the default layouts, and the work styling costs.
vrx50_add_test(vantor_stylesheet_tests
    TESTS
        modules/vantor_gui_magic/Layout/StylesheetTest.cpp asan
        modules/vantor_gui_magic/Layout/StyleWorkTest.cpp asan
        modules/vantor_gui_magic/Builder/DefaultLayoutTest.cpp asan
    LIBRARIES vantor_gui_magic)
