#pragma once
// A text resource: its name (file name without extension) and its content, UTF-8.
#include <string>

namespace engine {

class TextAsset {
  public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

  private:
    std::string name_;
    std::string text_;
};

}  // namespace engine
