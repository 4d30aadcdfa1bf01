/*
 * Reads ad settings from XML into an existing config, overwriting a field only when its attribute
 * parses and logging an error otherwise.
 */
#include "play/AdsConfig.h"

#include <tinyxml2.h>
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace {

std::optional<bool> ParseBooleanText(std::string text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // Searching backwards finds the last non-blank character, and base() gives the position just
    // after it, so " True " ends up as "true" once lowered.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

}  // namespace

void ApplyAdsConfig(std::string_view text, AdsConfig& config) {
    tinyxml2::XMLDocument document;
    document.Parse(text.data(), text.size());
    const tinyxml2::XMLNode* first = document.FirstChild();
    // The root element must be the very first node; text that does not parse has none, and the
    // config stays untouched.
    const tinyxml2::XMLElement* root = first ? first->ToElement() : nullptr;
    if (!root) return;
    for (const tinyxml2::XMLElement* ads = root->FirstChildElement("Ads"); ads;
         ads = ads->NextSiblingElement("Ads")) {
        // With several Ads elements the last valid value wins, field by field; a missing attribute
        // is logged like a malformed one.
        const char* enable = ads->Attribute("Enable");
        if (auto value = enable ? ParseBooleanText(enable) : std::nullopt)
            config.Enable = *value;
        else
            engine::Log::Error("AdsConfig: \"Enable\" is not true or false");
        int resetCount = 0;
        if (ads->QueryIntAttribute("ResetCount", &resetCount) == tinyxml2::XML_SUCCESS)
            config.ResetCount = resetCount;
        else
            engine::Log::Error("AdsConfig: \"ResetCount\" is not a whole number");
        engine::Log::Info(config.Enable ? "True" : "False");
    }
}
