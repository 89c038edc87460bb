/*
 * Turns the text sources of one folder into named entries in memory and stores them in a single
 * pack container. YDataGen_Run drives the work: it has YDataGen_BuildEntries read and convert the
 * sources, loads the companion files, and only then lets YDataGen_WritePack write. Sources are
 * therefore parsed and checked before the first output file is opened, and a fault in a source
 * surfaces as YDataError.
 */
#include "tools/datagen/ydatagen.h"

#include "foundation/ydocpack.h"
#include "tools/datagen/rimg.h"
#include "tools/datagen/ydatagen_palette.h"
#include "tools/datagen/ydatagen_png.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

YStr PathStr(const fs::path& path) {
    YStr s;
    s.SetCStr(path.string().c_str());
    return s;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the test below also catches an error that shows up only when
    // the last buffered bytes go out, such as a full disk.
    out.close();
    if (!out) throw YDataError(path.string(), 0, "cannot be written");
}

// A missing file or a failed removal is passed over, so that the error YDataGen_WritePack is about
// to throw stays the one its caller sees.
void Remove(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The stitch texture picture from its parameter file, as an 8-bit grey PNG.
std::string RimgPng(const fs::path& sourceDir) {
    const fs::path file = sourceDir / kYRimgParams;
    YDataGenGrey picture;
    std::string error;
    if (!YDataGen_MakeRimg(file.string(), YDataGen_ReadFile(file), picture, error)) {
        // The message is "file:line: reason".
        const std::string prefix = file.string() + ":";
        int line = 0;
        std::string reason = error;
        if (error.rfind(prefix, 0) == 0) {
            const std::size_t colon = error.find(": ", prefix.size());
            if (colon != std::string::npos) {
                line = std::stoi(error.substr(prefix.size(), colon - prefix.size()));
                reason = error.substr(colon + 2);
            }
        }
        throw YDataError(file.string(), line, reason);
    }
    return YDataGen_EncodePngGrey(picture.width, picture.height, picture.pixels);
}

} // namespace

std::string YDataGen_ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw YDataError(path.string(), 0, "cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<int, YThreadTable> YDataGen_ReadPalettes(const fs::path& sourceDir) {
    std::map<int, YThreadTable> palettes;
    for (const YPaletteSource& source : kYPaletteSources) {
        const fs::path file = sourceDir / source.file;
        palettes[source.code] = YThreadTable_ParseCsv(YDataGen_ReadFile(file), file.string());
    }
    return palettes;
}

std::vector<YDataEntry> YDataGen_BuildEntries(const fs::path& sourceDir) {
    const std::map<int, YThreadTable> palettes = YDataGen_ReadPalettes(sourceDir);
    std::vector<YDataEntry> entries;
    // PNG data is already deflated, so pictures go without the gzip flag that the text entries
    // carry.
    entries.push_back({"RIMG", RimgPng(sourceDir), 0});
    // The map yields its codes in ascending order whatever the order of kYPaletteSources; the
    // conversion lists below follow the array instead.
    for (const auto& [code, table] : palettes)
        entries.push_back(
            {"PALDEF_" + std::to_string(code), YDataGen_PaletteText(table), kYDocPackGzip});
    // at() finds each code, because YDataGen_ReadPalettes filled the map from this same array.
    for (const YPaletteSource& source : kYPaletteSources)
        entries.push_back({"CV_" + std::to_string(source.code) + "_1",
                           YDataGen_ConversionList(palettes.at(source.code), source.file),
                           kYDocPackGzip});
    for (YDataEntry& map : YDataGen_ColorMaps(palettes))
        entries.push_back(std::move(map));
    return entries;
}

void YDataGen_WritePack(const fs::path& pack, const std::vector<YDataEntry>& entries) {
    // concat extends the file name itself, giving "YRT5004.DAT.part" in the target's own folder,
    // so the later rename stays within one folder.
    const fs::path part = fs::path(pack).concat(".part");
    const fs::path data = fs::path(pack).concat(".entry");
    // Throws in every case, so the code after a call to it runs only when the step before
    // succeeded.
    const auto fail = [&](const std::string& reason) {
        Remove(part);
        Remove(data);
        throw YDataError(pack.string(), 0, reason);
    };
    YStr type;
    type.SetCStr(kYDataFileType);
    int code = 0;
    if (!YDocPack_Create(PathStr(part), type, code)) fail("cannot be created");
    for (const YDataEntry& entry : entries) {
        // YDocPack_Append takes the content by path, so each entry passes through this one file,
        // which is truncated for the next.
        WriteFile(data, entry.bytes);
        YStr name;
        name.SetCStr(entry.name.c_str());
        if (!YDocPack_Append(PathStr(part), name, PathStr(data), entry.flags, 0, code))
            fail("entry " + entry.name + " cannot be written (code " + std::to_string(code) + ")");
    }
    Remove(data);
    std::error_code error;
    // The finished container gets its final name only here; a failure at an earlier entry leaves
    // an existing pack as it was.
    fs::rename(part, pack, error);
    if (error) fail("cannot be replaced: " + error.message());
}

void YDataGen_Run(const fs::path& sourceDir, const fs::path& outDir) {
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error) throw YDataError(outDir.string(), 0, "cannot be created: " + error.message());
    const std::vector<YDataEntry> entries = YDataGen_BuildEntries(sourceDir);
    std::vector<std::string> companions;
    // Loaded ahead of the pack, so that a missing companion stops the run before any file in the
    // output folder changes.
    for (const char* name : kYDataFileCompanions)
        companions.push_back(YDataGen_ReadFile(sourceDir / name));
    YDataGen_WritePack(outDir / kYDataFileName, entries);
    for (std::size_t i = 0; i < companions.size(); ++i)
        WriteFile(outDir / kYDataFileCompanions[i], companions[i]);
}
