// A host answer or a file's text read line by line, as the tests compare them.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kxtest {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace kxtest
