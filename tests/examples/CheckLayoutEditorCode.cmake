# check_layout_editor_code(BINARY NM HOLDS): fails unless the plug-in binary holds the engine's code,
# and the layout editor's code when HOLDS is ON or none of it when HOLDS is OFF. The classes are read
# from the binary's own symbol table (hidden, so not in the dynamic one).
function(check_layout_editor_code binary nm holds)
    execute_process(COMMAND "${nm}" -C --defined-only "${binary}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${nm} could not read the symbol table of ${binary}")
    endif()
    if(NOT symbols MATCHES "vantor::MagicGUIBuilder::")
        message(FATAL_ERROR "${binary} holds no code of the engine, so the check for the editor's code sees nothing")
    endif()

    string(REGEX MATCH "vantor::(ToolBoxWindow|PropertiesEditor|GUITreeEditor|Palette)::" editorSymbol "${symbols}")
    if(holds AND NOT editorSymbol)
        message(FATAL_ERROR "${binary} holds no code of the layout editor")
    elseif(NOT holds AND editorSymbol)
        message(FATAL_ERROR "built without the layout editor, ${binary} still holds ${editorSymbol}")
    endif()
endfunction()
