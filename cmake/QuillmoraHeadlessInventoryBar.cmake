# qm_use_headless_inventory_bar(<target>): what a target needs to run the
# game's inventory bar on the headless GUI (fuzz/HeadlessInventoryBar.h): the
# bar's fixtures and the writers and services under them.
function(qm_use_headless_inventory_bar target)
  set(supportDir ${PROJECT_SOURCE_DIR}/tests/support)
  target_sources(${target} PRIVATE ${supportDir}/FakeClock.cpp
                 ${supportDir}/logic/InventoryBarFiles.cpp
                 ${supportDir}/ModelFiles.cpp
                 ${supportDir}/ImageFixtures.cpp
                 ${supportDir}/DamagedImageFiles.cpp
                 ${supportDir}/ShaderDescriptionFiles.cpp
                 ${supportDir}/SceneFiles.cpp
                 ${supportDir}/SceneXml.cpp
                 ${supportDir}/ScopedServices.cpp
                 ${supportDir}/TempDir.cpp
                 ${supportDir}/HeaderWriter.cpp
                 ${supportDir}/PackWriter.cpp)
  target_link_libraries(${target} PRIVATE PNG::PNG JPEG::JPEG Snappy::snappy)
endfunction()
