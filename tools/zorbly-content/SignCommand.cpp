#include "SignCommand.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "scripting/Ed25519.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "zorbly-content: " << message << "\n";
    return 1;
}

bool ReadFile(const std::filesystem::path& path, std::string& text) {
    // A folder opens as an empty stream: its "signature" would sign nothing.
    std::error_code code;
    if (std::filesystem::is_directory(path, code)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

// Readable by its owner only, and never replacing a key that may already be in use.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text) {
    // O_EXCL makes the call fail when the path exists, and passing the mode here means the file
    // never has wider permissions, not even briefly.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The close comes first in the expression so that the descriptor is released even after a
    // failed or short write.
    return ::close(fd) == 0 && written;
}

}  // namespace

int SignCommand::Keygen(const engine::CommandLine& line) {
    if (line.Positional().size() != 1) return Fail("keygen needs PRIVATE.pem");
    const std::filesystem::path keyFile = line.Positional()[0];
    std::string error;
    const auto keys = scripting::Ed25519::Generate(error);
    if (!keys) return Fail(error);
    if (!WritePrivateFile(keyFile, keys->privatePem))
        return Fail("cannot create " + keyFile.string() + " (it must not exist yet)");
    std::cout << "wrote " << keyFile.string() << " (keep it private)\n"
              << "settings.json: \"hotfixPublicKey\": \"" << keys->publicKey << "\"\n";
    return 0;
}

int SignCommand::Sign(const engine::CommandLine& line) {
    const auto keyFile = line.Value("--key");
    if (!keyFile || line.Positional().size() != 1) return Fail("sign needs --key PRIVATE.pem and FILE");
    const std::filesystem::path file = line.Positional()[0];
    std::string privatePem, text;
    if (!ReadFile(*keyFile, privatePem)) return Fail("cannot read " + *keyFile);
    if (!ReadFile(file, text)) return Fail("cannot read " + file.string());
    std::string error;
    const auto signature = scripting::Ed25519::Sign(text, privatePem, error);
    if (!signature) return Fail(*keyFile + ": " + error);
    const std::filesystem::path out = SignaturePath(file);
    std::ofstream stream(out, std::ios::binary);
    stream << *signature << "\n";
    // Closing flushes the buffered text, so a late write error is visible in the stream state
    // tested next.
    stream.close();
    if (!stream) return Fail("cannot write " + out.string());
    std::cout << "wrote " << out.string() << "\n";
    return 0;
}

// A bundle names a text asset after its file name up to the last dot, so "HotfixConfig.xml" is
// signed into "HotfixConfig.sig.txt" ("HotfixConfig.sig"); "HotfixConfig.sig" alone would share the
// configuration's own name.
std::filesystem::path SignCommand::SignaturePath(const std::filesystem::path& file) {
    return file.parent_path() / (file.stem().string() + ".sig.txt");
}
