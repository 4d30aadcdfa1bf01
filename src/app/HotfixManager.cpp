/*
 * Turns a configuration text into Lua registration calls and runs them in a new Lua environment.
 * The text is loaded from the bundle, split into chunks, checked against its signature and then
 * run chunk by chunk in document order. Every early return leaves the environment in place with no
 * chunk run.
 */
#include "app/HotfixManager.h"

#include <tinyxml2.h>

#include "bundles/AssetsBundleManager.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/data/Settings.h"
#include "scripting/Ed25519.h"

namespace {

constexpr const char* kNotInstalled = "; script overrides are not installed";

}  // namespace

void HotfixManager::FixMethod() {
    // The environment is made before the configuration is looked for, so LuaEnv() does not depend
    // on overrides being found.
    mLuaEnv = scripting::LuaState::Create(ScriptBindings(), scripting::LuaState::kDefaultInstructionBudget,
                                          engine::Settings::Current().LuaMemoryCap());
    const std::shared_ptr<engine::TextAsset> config = AssetsBundleManager::LoadText(kBundleName, kConfigName);
    if (!config) {
        engine::Log::Info(std::string(kConfigName) + ": none in " + kBundleName + "; no script overrides");
        return;
    }
    // Parsing only builds strings; none of them reaches Lua until the signature check below has
    // passed.
    std::optional<std::vector<std::string>> chunks = ReadChunks(config->text());
    // A configuration that lists no methods installs nothing, so it needs no key and no signature.
    if (!chunks || chunks->empty() || !IsSigned(config->text())) return;
    for (const std::string& chunk : *chunks) {
        engine::Log::Info(chunk);
        mLuaEnv->Run(chunk, kChunkName);
    }
}

bool HotfixManager::IsSigned(const std::string& text) {
    const std::string& publicKey = engine::Settings::Current().HotfixPublicKey();
    if (publicKey.empty()) {
        engine::Log::Warning(std::string(kConfigName) + ": no hotfix public key in the settings" +
                             kNotInstalled);
        return false;
    }
    const std::shared_ptr<engine::TextAsset> signature =
        AssetsBundleManager::LoadText(kBundleName, kSignatureName);
    if (!signature) {
        engine::Log::Error(std::string(kConfigName) + ": unsigned, " + kBundleName + " holds no " +
                           kSignatureName + kNotInstalled);
        return false;
    }
    // Verify answers with a description of the problem, so the empty string is the success case.
    // It gets the raw text, because reformatted XML would no longer match the signature.
    if (std::string problem = scripting::Ed25519::Verify(text, signature->text(), publicKey);
        !problem.empty()) {
        engine::Log::Error(std::string(kConfigName) + ": " + problem + kNotInstalled);
        return false;
    }
    return true;
}

// Root element (the document's first node; a declaration there means no overrides), one element per
// class, one per method whose "Fun" attribute ends the registration call.
std::optional<std::vector<std::string>> HotfixManager::ReadChunks(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::Log::Error(std::string(kConfigName) + ": " + document.ErrorStr() + kNotInstalled);
        return std::nullopt;
    }
    std::vector<std::string> chunks;
    const tinyxml2::XMLNode* root = document.FirstChild();
    for (const tinyxml2::XMLElement* type = root ? root->FirstChildElement() : nullptr; type;
         type = type->NextSiblingElement()) {
        for (const tinyxml2::XMLElement* method = type->FirstChildElement(); method;
             method = method->NextSiblingElement()) {
            const char* function = method->Attribute("Fun");
            // The attribute must supply the function and the closing parenthesis: an element Foo
            // under GameCore with Fun="function(self) end)" gives hotfix(GameCore, 'Foo',
            // function(self) end).
            chunks.push_back(std::string(kRegistrationFunction) + "(" + type->Name() + ", '" +
                             method->Name() + "', " + (function ? function : ""));
        }
    }
    return chunks;
}
