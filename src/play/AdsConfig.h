#pragma once
// The advertising configuration: the text asset "AdsConfig" of the bundle "ConfigData".
#include <string_view>

struct AdsConfig {
    bool Enable = false;
    int ResetCount = 3;
};

// Applies every "Ads" element below the document's first node to `config`, in order: "Enable" (true
// or false in any letter case, blanks around allowed) and "ResetCount" (a whole number). A value of
// the wrong kind is logged and leaves its setting as it was; a declaration or comment as the first
// node leaves everything as it was. Logs "True" or "False" for each element.
void ApplyAdsConfig(std::string_view text, AdsConfig& config);
