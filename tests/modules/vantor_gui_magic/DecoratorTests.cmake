# The decorator: box values, gradients, client areas and painting.
vrx50_add_test(vantor_decorator_tests
    TESTS
        modules/vantor_gui_magic/Layout/DecoratorTest.cpp asan
    LIBRARIES vantor_gui_magic)
