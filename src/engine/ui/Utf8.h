#pragma once
// Writing code points as UTF-8 (reading is DecodeUtf8 of engine/render/Font.h).
#include <string>
#include <string_view>

namespace engine {

void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
