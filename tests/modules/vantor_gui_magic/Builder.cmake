# Builder: the builder, its factory forms and registration tables, and the default layouts.
vrx50_add_test(vantor_builder_tests
    TESTS
        modules/vantor_gui_magic/Builder/DefaultLayoutTest.cpp asan
        modules/vantor_gui_magic/Builder/FactoryFormsTest.cpp asan
        modules/vantor_gui_magic/Builder/MagicGUIBuilderTest.cpp asan
        modules/vantor_gui_magic/Builder/RegistrationTablesTest.cpp asan
    LIBRARIES vantor_test_support vrx50_resources)

# The committed reference of the element types is what the engine's tables give.
if(VANTOR_WITH_EDITOR AND NOT VRX50_SANITIZER_LABEL)
    add_executable(element_reference modules/vantor_gui_magic/Builder/ElementReference.cpp)
    target_link_libraries(element_reference PRIVATE vantor_gui_magic)
    add_test(NAME ElementReference.IsWhatTheEngineTablesGive
        COMMAND element_reference --check "${PROJECT_SOURCE_DIR}/modules/vantor_gui_magic/ELEMENTS.md")
endif()
