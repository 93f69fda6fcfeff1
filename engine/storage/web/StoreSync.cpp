#include "engine/storage/StoreSync.h"

#include <emscripten.h>

// One copy to IndexedDB at a time; writes made while it runs are taken by one more round.
// clang-format off
EM_JS(void, metro_sync_store_files, (), {
    if (typeof IDBFS === 'undefined' || !Module.metroPersistent) return;
    if (Module.metroSyncing) { Module.metroSyncAgain = true; return; }
    Module.metroSyncing = true;
    var done = function(err) {
        if (err) console.warn('storage: saving to the browser failed: ' + err);
        if (Module.metroSyncAgain) { Module.metroSyncAgain = false; FS.syncfs(false, done); return; }
        Module.metroSyncing = false;
        if (Module.onStoreSaved) Module.onStoreSaved();
    };
    FS.syncfs(false, done);
});
// clang-format on

namespace engine
{

void SyncStoreFiles()
{
    metro_sync_store_files();
}

} // namespace engine
