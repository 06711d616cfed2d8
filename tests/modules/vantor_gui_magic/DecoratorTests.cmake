# The decorator: box values, gradients, client areas and painting.
vrx50_add_test(vantor_decorator_tests
    SOURCES modules/vantor_gui_magic/Layout/DecoratorTest.cpp
    LIBRARIES vantor_gui_magic
    LABELS ${VRX50_MEMORY_TEST_LABELS})
