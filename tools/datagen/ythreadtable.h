// A maker's thread colours read from a CSV source: one "# " comment line
// naming the source, the header "code,name,r,g,b", then one thread a row.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A fault in a data source, with the file and the 1-based line (0: the whole file).
class YDataError : public std::runtime_error {
public:
    YDataError(std::string file, int line, const std::string& reason);
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string file_;
    int line_;
    std::string reason_;
};

struct YThreadColor {
    std::string code; // the thread number as stitchers write it: "310", "B5200", "Ecru"
    std::string name; // the colour name; empty when the source has none
    std::uint8_t r = 0, g = 0, b = 0;
    int line = 0; // line of the source
};

struct YThreadTable {
    std::string source;               // the comment line after "# "
    std::vector<YThreadColor> colors; // in the maker's number order
};

// Reads a CSV text; file names the source in errors. Throws YDataError for a
// missing comment or header line, a row without five fields, an empty or
// blocked code ("-", "0"), a tab or control character, text that is not
// ASCII, a channel that is not a decimal number from 0 to 255, and a code
// that appears twice.
YThreadTable YThreadTable_ParseCsv(const std::string& text, const std::string& file);

// Sorts in the maker's number order: codes starting with a letter first (by
// letters, number, rest), then the numbered ones by number and suffix.
void YThreadTable_SortByNumber(std::vector<YThreadColor>& colors);
// True when a sorts before b in that order.
bool YThreadTable_NumberLess(const std::string& a, const std::string& b);
