#pragma once

#include "platform/files/FolderItem.h"

#include <cstdint>
#include <optional>
#include <string>

// The preference store: a dictionary from key to text filled from lines "key = value".
namespace CommonPreferencesModule {

// Adds the file's entries to the store (the last of a key counts); nothing for a nil or missing
// file. Only a regular file is read, and no further than its first megabyte; IOException when it
// cannot be read.
void loadFile(const std::optional<platform::FolderItem>& file);

bool isValueOfVariableDefined(const std::string& key);
std::string getStringOfVariable(const std::string& key);
bool getBooleanOfVariable(const std::string& key);
double getDoubleOfVariable(const std::string& key);
std::int64_t getIntegerOfVariable(const std::string& key);
std::string getStringFromBoolean(bool value);

} // namespace CommonPreferencesModule
