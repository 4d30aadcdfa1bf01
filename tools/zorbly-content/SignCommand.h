#pragma once
// Signing of hotfix configurations: `keygen` makes an Ed25519 key pair, `sign` writes the signature
// the game checks before it runs a configuration's scripts.
#include <filesystem>

#include "engine/CommandLine.h"

class SignCommand {
  public:
    static constexpr const char* kHelp =
        "\n"
        "Hotfix configurations (ConfigData/HotfixConfig.xml) run their scripts only when signed:\n"
        "  1. once: zorbly-content keygen hotfix-key.pem\n"
        "     keep hotfix-key.pem private (never in the repository); put the printed public key into\n"
        "     the game's settings.json as \"hotfixPublicKey\"\n"
        "  2. after every edit of the configuration:\n"
        "     zorbly-content sign --key hotfix-key.pem "
        "\"content/[AssetsBundleSource]/ConfigData/HotfixConfig.xml\"\n"
        "     which writes HotfixConfig.sig.txt beside it (the text asset \"HotfixConfig.sig\")\n"
        "  3. pack and publish the ConfigData bundle as usual; an unsigned or changed configuration\n"
        "     installs nothing and the game logs why\n";

    // keygen PRIVATE.pem: writes the private key (never over an existing file) and prints the public key.
    static int Keygen(const engine::CommandLine& line);
    // sign --key PRIVATE.pem FILE: writes the base64 signature of FILE's bytes to SignaturePath(FILE).
    static int Sign(const engine::CommandLine& line);

    // Beside `file`, named so that a bundle finds it as the text asset "<file's stem>.sig".
    static std::filesystem::path SignaturePath(const std::filesystem::path& file);
};
