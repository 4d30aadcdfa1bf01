/*
 * A small state machine whose transitions are requested by SetNextState and carried out by the
 * following Update. Add registers states by name and the machine owns them; mCurState merely
 * points into that table. A request for kNone is the exception and leaves the current state at
 * once.
 */
#include "bundles/LiteSM.h"

#include <stdexcept>

#include "engine/SceneObject.h"

LiteState& LiteSM::Add(const std::string& name, std::unique_ptr<LiteState> state) {
    if (mStates.contains(name)) throw std::logic_error("state " + name + " was added twice");
    state->Name = name;
    state->Performer = this;
    // The reference is taken before the move and stays valid, since moving the unique_ptr does not
    // move the state itself.
    LiteState& added = *state;
    mStates.emplace(name, std::move(state));
    return added;
}

LiteState& LiteSM::Add(const std::string& name, StateCallback onEnter, StateCallback onUpdate,
                       StateCallback onExit) {
    auto state = std::make_unique<LiteState>();
    state->OnEnter = std::move(onEnter);
    state->OnUpdate = std::move(onUpdate);
    state->OnExit = std::move(onExit);
    return Add(name, std::move(state));
}

void LiteSM::SetNextState(const std::string& name) {
    if (mStateLocked) return;
    if (mCurState && mCurState->Name == name) {
        mNextState = kNone;  // cancels a pending transition; the current state is not re-entered
        return;
    }
    mNextState = name;
    if (name == kNone && mCurState) {
        mCurState->OnNotifyExit();
        mCurState = nullptr;
    }
}

void LiteSM::Update(float deltaTime) {
    if (mNextState == kNone) {
        if (!mCurState) return;
        mCurState->TickTime += deltaTime;
        mCurState->OnNotifyUpdate();
        return;
    }
    auto found = mStates.find(mNextState);
    // Thrown before anything changes: the current state is not exited and the request stays
    // pending.
    if (found == mStates.end()) throw std::out_of_range("no state named " + mNextState);
    LiteState& target = *found->second;
    target.LastState = mCurState ? mCurState->Name : kNone;
    target.TickTime = 0;
    if (mCurState) mCurState->OnNotifyExit();
    // Cleared after the exit callback, so a request made there is dropped, and before the enter
    // callback, so one made there is kept for the next Update. The new state gets its first update
    // then, with TickTime counted from 0.
    mNextState = kNone;
    mCurState = &target;
    target.OnNotifyEnter();
}

void LiteSM::Clear() {
    mCurState = nullptr;
    mStates.clear();
}

engine::SceneObject* LiteSM::SetGameObjParam(const std::string& name, engine::SceneObject* object) {
    return mObjects.Set(name, engine::Ref<engine::SceneObject>(object)).get();
}

engine::SceneObject* LiteSM::GetGameObjParam(const std::string& name, engine::SceneObject* defaultObj) const {
    return mObjects.Get(name, engine::Ref<engine::SceneObject>(defaultObj)).get();
}
