// The private folders the settings and error-log tests use in place of the home.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path TestConfigHome();
std::filesystem::path TestStateHome();

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
