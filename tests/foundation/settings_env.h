// The settings and state folders of the test process, and whole-file helpers.
#pragma once

#include <filesystem>
#include <string>

std::filesystem::path TestConfigHome();
std::filesystem::path TestStateHome();

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
