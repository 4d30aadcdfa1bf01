/*
 * Loads a whole sound file into memory and hands the bytes to the decoder its extension selects;
 * failures come back as an error text with an empty clip.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioDecoding.h"

namespace engine {

ClipDecodeResult DecodeAudioFile(const std::string& path) {
    std::filesystem::path file(path);
    std::string extension = file.extension().string();
    // Lets ".WAV" match too; the unsigned char cast matters because tolower is undefined for
    // negative values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, "cannot open " + path};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = file.stem().string();
    if (extension == ".wav") return DecodeWav(bytes, std::move(name));
    if (extension == ".ogg") return DecodeOgg(bytes, std::move(name));
    return {nullptr, "unknown sound file type " + extension};
}

}  // namespace engine
