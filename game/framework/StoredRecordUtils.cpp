/*
 * Removes a whole stored record, after which Read returns T's defaults for that key.
 */
#include "game/framework/StoredRecordUtils.h"

namespace game
{

void StoredRecordUtils::Clear(std::string_view key)
{
    engine::KeyValueStore::Current().DeleteKey(key);
}

} // namespace game
