#pragma once
// JSON for plain record types: every field written in declaration order, nulls written,
// enumerations as integers; reading matches keys to fields, leaves missing keys and nulls
// at the field's default and ignores unknown keys.
//
//     struct CoinsData { int coins = 0; };
//     JSON_RECORD(CoinsData, coins)
//     std::string text = engine::json::Write(CoinsData{950});   // {"coins":950}
//     std::optional<CoinsData> back = engine::json::Read<CoinsData>(text);

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nlohmann {
// std::optional is written as its value or null.
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class BasicJsonType>
    static void to_json(BasicJsonType& j, const std::optional<T>& value) {
        if (value) j = *value;
        else j = nullptr;
    }
    template <class BasicJsonType>
    static void from_json(const BasicJsonType& j, std::optional<T>& value) {
        if (j.is_null()) value.reset();
        else value = j.template get<T>();
    }
};
}  // namespace nlohmann

namespace engine::json {

using Ordered = nlohmann::ordered_json;

template <class BasicJsonType, class Field>
void ReadField(const BasicJsonType& j, const char* key, Field& field) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    it->get_to(field);
}

template <class BasicJsonType, class Field>
void ReadField(const BasicJsonType& j, const char* key, std::optional<Field>& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) field.reset();
    else field = it->template get<Field>();
}

template <class BasicJsonType>
void RequireObject(const BasicJsonType& j, const char* type) {
    if (!j.is_object()) throw std::invalid_argument(std::string("a JSON object is needed for ") + type);
}

template <class T>
std::string Write(const T& record) {
    Ordered j = record;
    return j.dump();
}

// Nothing when the text is not JSON or does not fit the record.
template <class T>
std::optional<T> Read(std::string_view text) {
    try {
        auto j = Ordered::parse(text.begin(), text.end());
        return j.template get<T>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace engine::json

#define ENGINE_JSON_RECORD_TO(field) nlohmann_json_j[#field] = nlohmann_json_t.field;
#define ENGINE_JSON_RECORD_FROM(field) ::engine::json::ReadField(nlohmann_json_j, #field, nlohmann_json_t.field);

#define JSON_RECORD(Type, ...)                                                                                      \
    template <class BasicJsonType,                                                                                  \
              ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                                     \
        nlohmann_json_j = BasicJsonType::object();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_TO, __VA_ARGS__))                               \
    }                                                                                                               \
    template <class BasicJsonType,                                                                                  \
              ::nlohmann::detail::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>   \
    void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                                   \
        ::engine::json::RequireObject(nlohmann_json_j, #Type);                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_FROM, __VA_ARGS__))                             \
    }
