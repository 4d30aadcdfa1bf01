#include "sound/SoundTemplate.h"

TableRows<SoundTemplate> SoundTemplate::msData;
bool SoundTemplate::msIsInit = false;

namespace {

SoundTemplate Row(const char* key, const char* name, bool loop, float volume = 1.0f) {
    SoundTemplate row;
    row.key = key;
    row.PlayMode = "NoRepetitionRandom";
    row.Name = name;
    row.IsLoop = loop;
    row.Volume = volume;
    return row;
}

// The music sits at about half the effects' level, so a swipe or a pop stands out over it.
constexpr float kMusicVolume = 0.45f;

}  // namespace

const TableRows<SoundTemplate>& SoundTemplate::Dic() {
    if (!msIsInit) {
        msIsInit = true;
        msData.Add(Row("Common:bg", "bg", true, kMusicVolume));
        msData.Add(Row("Common:button", "button", false));
        msData.Add(Row("Common:popup", "popup", false));
        msData.Add(Row("Common:slide", "slide", false));
        msData.Add(Row("Common:crash", "crash", false));
        msData.Add(Row("Common:success", "success", false));
    }
    return msData;
}
