#pragma once
// The engine's own shader programs, registered before any other.
#include <memory>
#include <vector>

#include "engine/world/Shader.h"

namespace engine {

std::vector<std::shared_ptr<Shader>> BuiltInShaders();

}  // namespace engine
