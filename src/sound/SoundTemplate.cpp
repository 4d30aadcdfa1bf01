/*
 * Fills the sound table on the first call of Dic() and returns the same rows from then on.
 */
#include "sound/SoundTemplate.h"

TableRows<SoundTemplate> SoundTemplate::msData;
bool SoundTemplate::msIsInit = false;

namespace {

// Fields not set here keep their defaults, such as no mutex keys and no delay. With a single clip
// name the random mode has one choice, so "Common:popup" plays "popup".
SoundTemplate Row(const char* key, const char* name, bool loop) {
    SoundTemplate row;
    row.key = key;
    row.PlayMode = "NoRepetitionRandom";
    row.Name = name;
    row.IsLoop = loop;
    row.Volume = 1.0f;
    return row;
}

}  // namespace

const TableRows<SoundTemplate>& SoundTemplate::Dic() {
    if (!msIsInit) {
        msIsInit = true;
        msData.Add(Row("Common:bg", "bg", true));
        msData.Add(Row("Common:button", "button", false));
        msData.Add(Row("Common:popup", "popup", false));
        msData.Add(Row("Common:slide", "slide", false));
        msData.Add(Row("Common:crash", "crash", false));
        msData.Add(Row("Common:success", "success", false));
    }
    return msData;
}
