#pragma once

#include "support/Hex.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zweifisch {

// Test vectors in the one format of tests/data: fields separated by blanks,
// one vector a line; lines starting with '#' are comments; the first other
// line names the fields. A field holds hexadecimal bytes ("-" for none) or a
// decimal count.
class TVectorRow {
public:
    explicit TVectorRow(std::map<std::string, std::string> fields) : FFields(std::move(fields)) {}

    [[nodiscard]] const std::string& Text(const std::string& name) const {
        const auto it = FFields.find(name);
        if (it == FFields.end()) {
            throw std::out_of_range("no field " + name);
        }
        return it->second;
    }
    [[nodiscard]] std::vector<std::uint8_t> Bytes(const std::string& name) const {
        const std::string& text = Text(name);
        return text == "-" ? std::vector<std::uint8_t>() : FromHex(text);
    }
    [[nodiscard]] std::uint64_t Count(const std::string& name) const {
        return std::stoull(Text(name));
    }

private:
    std::map<std::string, std::string> FFields;
};

// Reads tests/data/<relativePath>; throws when it is missing, has no
// vectors, or a line has not as many fields as the header names.
inline std::vector<TVectorRow> LoadVectors(const std::string& relativePath) {
    const std::string path = std::string(ZWEIFISCH_TEST_DATA) + "/" + relativePath;
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<std::string> names;
    std::vector<TVectorRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) {
            fields.push_back(word);
        }
        if (names.empty()) {
            names = fields;
            continue;
        }
        if (fields.size() != names.size()) {
            throw std::runtime_error(path + ": wrong number of fields in: " + line);
        }
        std::map<std::string, std::string> named;
        for (std::size_t i = 0; i < names.size(); ++i) {
            named[names[i]] = fields[i];
        }
        rows.emplace_back(std::move(named));
    }
    if (rows.empty()) {
        throw std::runtime_error(path + " holds no vectors");
    }
    return rows;
}

} // namespace zweifisch
