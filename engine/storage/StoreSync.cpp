#include "engine/storage/StoreSync.h"

namespace engine
{

void SyncStoreFiles() {}

} // namespace engine
