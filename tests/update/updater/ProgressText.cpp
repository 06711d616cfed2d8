/*
 * Turns the text of a progress file into lines and picks out the last non-empty line or a leading
 * number. The overload that takes raw content splits it first and hands the lines to the other
 * one.
 */
#include "ProgressText.h"

#include <cstdlib>

std::vector<std::string> splitProgressLines (const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;

    // Content that ends in LF yields no extra empty line, since start then equals the size:
    // "0%\r\n30%\r\n" gives "0%" and "30%".
    while (start < content.size())
    {
        const auto end = content.find ('\n', start);
        auto line = content.substr (start, end == std::string::npos ? std::string::npos : end - start);

        // A CR at the very end without an LF stays part of the line.
        if (end != std::string::npos && ! line.empty() && line.back() == '\r')
            line.pop_back();

        lines.push_back (line);

        if (end == std::string::npos)
            break;

        start = end + 1;
    }

    return lines;
}

std::string lastNonEmptyLine (const std::vector<std::string>& lines)
{
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (! line->empty())
            return *line;

    return {};
}

std::string lastNonEmptyLine (const std::string& content)
{
    return lastNonEmptyLine (splitProgressLines (content));
}

int progressNumber (const std::string& line)
{
    // Reading stops at the first character that is no digit, so "30%" gives 30 and "success 1"
    // gives 0.
    return std::atoi (line.c_str());
}
