# Native: the link between an owned window and the window it belongs to.
vrx50_add_test(vantor_native_tests
    TESTS
        modules/vantor_gui_magic/Native/OwnedWindowLinkTest.cpp asan
    LIBRARIES vantor_test_support)
