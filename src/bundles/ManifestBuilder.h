#pragma once
// Builds the manifest of a bundle root and, optionally, the LZMA-compressed copy a content server
// serves.
#include <string>

#include "bundles/AssetsBundleManifest.h"

class ManifestBuilder {
  public:
    // Lists every bundle below root/AssetsBundle (keys relative to root, sorted) with its digest and
    // size. Files outside the allowed folders are reported on stderr and left out.
    static AssetsBundleManifest Build(const std::string& root);

    // Writes root/AssetsBundle/Manifest.json. Returns the empty string on success, else the reason.
    static std::string Write(const std::string& root, const AssetsBundleManifest& manifest);

    // Writes serverDir/AssetsBundle/...: an LZMA-alone copy of each bundle (a plain copy when
    // compressing would not make it smaller) and the same manifest, whose digests stay those of the
    // uncompressed files. Returns the empty string on success, else the reason.
    static std::string WriteServerCopy(const std::string& root, const AssetsBundleManifest& manifest,
                                       const std::string& serverDir);
};
