#pragma once
// Internal to platform/content: included only by its .cpp files, so the JSON library
// stays out of every header the game sees.
#include <nlohmann/json.hpp>
#include <string>

namespace bd {

struct ContentDocument {
    std::string fileName;
    nlohmann::json root;
};

} // namespace bd
