#pragma once
// A frame-driven state machine with named states. A transition is requested by setting NextState and
// carried out by the next Update; setting "None" stops the machine at once. States share typed named
// parameters.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "bundles/LiteState.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

class LiteSM {
  public:
    static constexpr const char* kNone = "None";
    using StateCallback = ED_1Param<LiteState&>;

    // Takes the state, names it and makes this machine its performer. A name used twice raises
    // std::logic_error.
    LiteState& Add(const std::string& name, std::unique_ptr<LiteState> state);
    LiteState& Add(const std::string& name, StateCallback onEnter, StateCallback onUpdate = {},
                   StateCallback onExit = {});

    // One step: the pending transition if any, else the current state's update. A transition to a
    // name never added raises std::out_of_range (again on every Update while it is pending).
    void Update(float deltaTime);
    // No current state and no states; no exit callback runs and NextState is kept.
    void Clear();

    LiteState* CurState() const { return mCurState; }
    const std::string& NextState() const { return mNextState; }
    void SetNextState(const std::string& name);
    bool StateLocked() const { return mStateLocked; }
    void SetStateLocked(bool locked) { mStateLocked = locked; }

    int SetIntParam(const std::string& name, int value) { return mInts.Set(name, value); }
    int GetIntParam(const std::string& name, int defaultInt) const { return mInts.Get(name, defaultInt); }
    float SetFloatParam(const std::string& name, float value) { return mFloats.Set(name, value); }
    float GetFloatParam(const std::string& name, float defaultFloat) const {
        return mFloats.Get(name, defaultFloat);
    }
    int64_t SetLongParam(const std::string& name, int64_t value) { return mLongs.Set(name, value); }
    int64_t GetLongParam(const std::string& name, int64_t defaultLong) const {
        return mLongs.Get(name, defaultLong);
    }
    bool SetBoolParam(const std::string& name, bool value) { return mBools.Set(name, value); }
    bool GetBoolParam(const std::string& name, bool defaultBool) const {
        return mBools.Get(name, defaultBool);
    }
    std::string SetStringParam(const std::string& name, std::string value) {
        return mStrings.Set(name, std::move(value));
    }
    std::string GetStringParam(const std::string& name, const std::string& defaultString) const {
        return mStrings.Get(name, defaultString);
    }
    engine::Vec3 SetVec3Param(const std::string& name, engine::Vec3 value) { return mVec3s.Set(name, value); }
    engine::Vec3 GetVec3Param(const std::string& name, engine::Vec3 defaultVec3 = {}) const {
        return mVec3s.Get(name, defaultVec3);
    }
    // A destroyed object reads as none.
    engine::SceneObject* SetGameObjParam(const std::string& name, engine::SceneObject* object);
    engine::SceneObject* GetGameObjParam(const std::string& name,
                                         engine::SceneObject* defaultObj = nullptr) const;

  private:
    template <class T>
    class ParamTable {
      public:
        T Set(const std::string& name, T value) { return values_[name] = std::move(value); }
        T Get(const std::string& name, T fallback) const {
            auto found = values_.find(name);
            return found == values_.end() ? fallback : found->second;
        }

      private:
        std::unordered_map<std::string, T> values_;
    };

    std::map<std::string, std::unique_ptr<LiteState>> mStates;
    LiteState* mCurState = nullptr;
    std::string mNextState = kNone;
    bool mStateLocked = false;

    ParamTable<int> mInts;
    ParamTable<float> mFloats;
    ParamTable<int64_t> mLongs;
    ParamTable<bool> mBools;
    ParamTable<std::string> mStrings;
    ParamTable<engine::Vec3> mVec3s;
    ParamTable<engine::Ref<engine::SceneObject>> mObjects;
};
