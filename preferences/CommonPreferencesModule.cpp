#include "preferences/CommonPreferencesModule.h"

#include "platform/files/TextInputStream.h"
#include "platform/text/Text.h"
#include "platform/thread/Yield.h"

#include <cmath>
#include <limits>
#include <unordered_map>

namespace CommonPreferencesModule {

namespace {

// Absent until the first file is opened; from then on it only grows.
std::optional<std::unordered_map<std::string, std::string>> dictionary_;

const std::string separator = " = ";

// Far more than any preferences file holds; what lies beyond is not read.
constexpr std::uint64_t fileLimit = 1 << 20;

const std::string* storedText(const std::string& key)
{
    if (!dictionary_)
        return nullptr;
    const auto found = dictionary_->find(key);
    return found == dictionary_->end() ? nullptr : &found->second;
}

// A line without a separator stores its text from the third character on under the empty key,
// which no setting reads.
void storeLine(const std::string& line)
{
    const auto position = line.find(separator);
    if (position == std::string::npos) {
        (*dictionary_)[""] = platform::Trim(line.size() > 2 ? line.substr(2) : std::string());
        return;
    }
    (*dictionary_)[platform::Trim(line.substr(0, position))]
        = platform::Trim(line.substr(position + separator.size()));
}

} // namespace

void loadFile(const std::optional<platform::FolderItem>& file)
{
    if (!file || !file->Exists())
        return;
    // Opening raises IOException when the file cannot be read.
    auto stream = platform::TextInputStream::Open(*file, fileLimit);
    if (!dictionary_)
        dictionary_.emplace();
    while (!stream->EndOfFile()) {
        const std::string line = stream->ReadLine();
        if (!line.empty() && line.front() != '#')
            storeLine(line);
        platform::yieldToOtherThreads();
    }
    stream->Close();
}

bool isValueOfVariableDefined(const std::string& key)
{
    const std::string* text = storedText(key);
    return text && !text->empty();
}

std::string getStringOfVariable(const std::string& key)
{
    const std::string* text = storedText(key);
    return text ? *text : std::string();
}

bool getBooleanOfVariable(const std::string& key)
{
    const std::string* text = storedText(key);
    return text && platform::textEquals(*text, "True");
}

double getDoubleOfVariable(const std::string& key)
{
    const std::string* text = storedText(key);
    return text ? platform::Val(*text) : 0;
}

std::int64_t getIntegerOfVariable(const std::string& key)
{
    // Truncated toward zero; a number beyond the 64-bit range gives the nearest end of it.
    const double value = std::trunc(getDoubleOfVariable(key));
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return static_cast<std::int64_t>(value);
}

std::string getStringFromBoolean(bool value)
{
    return value ? "True" : "False";
}

} // namespace CommonPreferencesModule
