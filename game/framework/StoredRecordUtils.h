#pragma once
#include <string_view>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/KeyValueStore.h"

namespace game
{

// Whole records stored as JSON strings. T binds its members with `void Bind(engine::JsonRecord&)`.
class StoredRecordUtils
{
public:
    // Members missing from the stored text, or text that is not JSON, keep T's defaults (and are logged).
    template <class T> static T Read(std::string_view key)
    {
        T data;
        engine::KeyValueStore& store = engine::KeyValueStore::Current();
        if (!store.HasKey(key)) return data;
        engine::JsonRecord record;
        data.Bind(record);
        record.FromJson(store.GetString(key), key);
        return data;
    }

    template <class T> static void Write(std::string_view key, const T& data)
    {
        T copy = data;
        engine::JsonRecord record;
        copy.Bind(record);
        engine::KeyValueStore::Current().SetString(key, record.ToJson());
    }

    static void Clear(std::string_view key);
};

} // namespace game
