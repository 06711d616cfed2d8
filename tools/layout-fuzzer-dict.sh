#!/usr/bin/env bash
# Prints a libFuzzer dictionary for the layout fuzzer: the engine's vocabulary, read from its
# identifier table, as element names, attribute names and attribute values, and the syntax of
# layout text, style sheets, style classes and palette colours.
set -euo pipefail
cd "$(dirname "$0")/.."

table=modules/vantor_gui_magic/Core/vantor_Identifiers.cpp

cat <<'SYNTAX'
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
"<magic>"
"</magic>"
"<"
"</"
">"
"/>"
"=\""
"\" "
"<!--"
"-->"
"<![CDATA["
"]]>"
"&amp;"
"&lt;"
"&#x"
"<Styles><Style name=\"default\"><Nodes/><Classes/><Types/><Palettes><default/></Palettes></Style></Styles>"
"<media min-width=\"0\" max-width=\"100\"/>"
"class=\"group\""
"<group"
"\"$"
"ff000000"
"transparent"
"0.5"
"-1"
"100%"
"1e308"
":"
SYNTAX

# Every quoted text of the table, once: names that start upper case are element types and
# style-sheet sections, the others attribute names or values (and some both).
grep -o '"[^"\\]*"' "$table" | tr -d '"' | sort -u | while read -r word; do
    [ -n "$word" ] || continue
    if [[ "$word" =~ ^[A-Z] ]]; then
        printf '"<%s"\n"</%s>"\n' "$word" "$word"
    else
        printf '"%s"\n" %s=\\""\n' "$word" "$word"
    fi
done
