# qm_use_headless_inventory_bar(<target>): what a target needs to run the
# game's inventory bar on the headless GUI (fuzz/HeadlessInventoryBar.h): the
# bar's fixtures and the writers and services under them.
function(qm_use_headless_inventory_bar target)
  target_link_libraries(${target} PRIVATE qm_test_support_logic qm_test_fixtures)
endfunction()
