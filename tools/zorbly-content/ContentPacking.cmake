# Packs content/[AssetsBundleSource]/ConfigData into the packaged area next to the binaries:
# <build>/StreamingAssets/AssetsBundle/ConfigData.assetbundle and its Manifest.json.
set(ZORBLY_CONFIG_DATA_SOURCE "${CMAKE_SOURCE_DIR}/content/[AssetsBundleSource]/ConfigData")
set(ZORBLY_PACKAGED_AREA "${CMAKE_BINARY_DIR}/StreamingAssets")
set(packaged_bundle "${ZORBLY_PACKAGED_AREA}/AssetsBundle/ConfigData.assetbundle")
set(packaged_manifest "${ZORBLY_PACKAGED_AREA}/AssetsBundle/Manifest.json")

# The folder name holds brackets, which globbing would read as a character class: glob content/ instead.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${CMAKE_SOURCE_DIR}/content/*")

add_custom_command(
  OUTPUT "${packaged_bundle}" "${packaged_manifest}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZORBLY_PACKAGED_AREA}/AssetsBundle"
  COMMAND zorbly-content pack "${ZORBLY_CONFIG_DATA_SOURCE}" "${packaged_bundle}"
  COMMAND zorbly-content manifest "${ZORBLY_PACKAGED_AREA}"
  DEPENDS zorbly-content ${content_files}
  COMMENT "Packing content into the packaged area"
  VERBATIM)
add_custom_target(zorbly_content_pack ALL DEPENDS "${packaged_bundle}" "${packaged_manifest}")
