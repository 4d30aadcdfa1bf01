#pragma once
// Installs the script overrides listed in the "HotfixConfig" text of the "ConfigData" bundle into the
// override slots of GameCore and MiniGame. Added to the application root during start-up, which calls
// FixMethod() once, before the game scene opens.
//
// The configuration's scripts run only when the bundle also holds the text asset "HotfixConfig.sig"
// (base64 of an Ed25519 signature of the exact "HotfixConfig" text, made by `zorbly-content sign`)
// and it verifies against the hotfix public key of the settings. A missing configuration counts as an
// empty one, and so does one that lists no methods: neither needs a key or a signature. Each method's
// chunk runs on its own: one that fails is logged and the next is installed. Scripts run under an
// instruction budget and the memory cap of the settings (luaMemoryCap).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "scripting/Bindings.h"
#include "scripting/LuaState.h"

class HotfixManager : public engine::Component {
  public:
    static constexpr const char* kBundleName = "ConfigData";
    static constexpr const char* kConfigName = "HotfixConfig";
    static constexpr const char* kSignatureName = "HotfixConfig.sig";
    static constexpr const char* kRegistrationFunction = "hotfix";
    static constexpr const char* kChunkName = "chunk";

    void FixMethod();

    // The classes hotfix scripts reach by the element names of the configuration.
    static std::shared_ptr<scripting::Bindings> ScriptBindings();
    // One registration chunk per method element, in document order; none (logged) when the text is
    // not XML.
    static std::optional<std::vector<std::string>> ReadChunks(const std::string& text);
    // The Lua environment of the last FixMethod; the installed overrides keep it alive after that.
    const std::shared_ptr<scripting::LuaState>& LuaEnv() const { return mLuaEnv; }

  private:
    // True when `text` carries a valid signature; otherwise logs why not.
    static bool IsSigned(const std::string& text);

    std::shared_ptr<scripting::LuaState> mLuaEnv;
};
