#include "framework/core/JsonLines.h"

#include <fstream>
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"

namespace KW::JsonLines {
namespace {

void Store(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records, std::ios::openmode mode) {
    std::error_code ignored;
    create_directories(file.parent_path(), ignored);
    std::ofstream out(file, mode);
    for (const Engine::Dictionary& record : records) out << Engine::Json::Write(record) << '\n';
    if (!out.flush()) Engine::Log::Warning("Cannot write " + file.string());
}

}  // namespace

std::vector<Engine::Dictionary> Read(const std::filesystem::path& file) {
    std::vector<Engine::Dictionary> records;
    for (const std::string& line : Engine::SplitNonEmpty(Engine::ReadFile(file).value_or(""), "\n")) {
        const std::optional<Engine::Value> record = Engine::Json::Parse(line);
        if (record && record->IsDictionary()) records.push_back(record->AsDictionary());
    }
    return records;
}

void Append(const std::filesystem::path& file, const Engine::Dictionary& record) {
    Store(file, {record}, std::ios::app);
}

void Write(const std::filesystem::path& file, const std::vector<Engine::Dictionary>& records) {
    Store(file, records, std::ios::trunc);
}

}  // namespace KW::JsonLines
