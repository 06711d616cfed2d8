#pragma once

#include <string>
#include <vector>

/** The lines of a progress file's content as the program's reader sees them: split at LF, a CR
    before the LF removed; a last line without LF counts too.
*/
std::vector<std::string> splitProgressLines (const std::string& content);

/** The last non-empty line of a progress file's content, or empty when there is none. */
std::string lastNonEmptyLine (const std::string& content);

/** The last non-empty line of the given lines, or empty when there is none. */
std::string lastNonEmptyLine (const std::vector<std::string>& lines);

/** The leading decimal number of a progress line, as C's atoi reads it (0 when there is none). */
int progressNumber (const std::string& line);
