#pragma once
// One row of the sound table: how a sound key picks and plays its clips.
#include <string>
#include <vector>

#include "ui/TableKey.h"

class SoundTemplate : public KeyedTable<SoundTemplate> {
  public:
    std::string key;
    std::string PlayMode;             // "NoRepetitionRandom" or "Order"
    std::string MutexSoundID;         // keys that, while playing, refuse this sound (comma-separated)
    std::string MutexAndStopSoundID;  // keys stopped when this sound starts (comma-separated)
    float Duration = 0;
    std::string Name;  // clip names separated by ":"
    float Delay = 0;
    bool IsLoop = false;
    float Volume = 1;

    static TableRows<SoundTemplate> msData;
    static bool msIsInit;

    static const TableRows<SoundTemplate>& Dic();
};
