#pragma once

namespace engine
{

/// Called after each committed write. On desktop the commit itself is durable; the browser build
/// copies its in-memory files to the page's persistent storage here.
void SyncStoreFiles();

} // namespace engine
