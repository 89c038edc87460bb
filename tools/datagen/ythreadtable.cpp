/*
 * Parses a CSV text of thread colours row by row and returns the rows in number order.
 * YThreadTable_ParseCsv handles line ends, the two leading lines and duplicates, and hands each
 * data row to ParseRow, which splits it and checks its fields. The first fault throws YDataError,
 * so a caller gets either a complete table or none. The order rests on NumberKey, which cuts a
 * code into parts that compare one after another.
 */
#include "tools/datagen/ythreadtable.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

constexpr const char* kSourcePrefix = "# ";
constexpr const char* kHeader = "code,name,r,g,b";

// Splits one CSV row at commas; a field may be quoted with "" for a quote.
std::vector<std::string> SplitRow(const std::string& row, const std::string& file, int line) {
    // Starting with one empty field makes a trailing comma count: "310,Black,0,0,0," gives six
    // fields, which ParseRow refuses.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or its first half would
            // end the field.
            if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            // A quote opens a quoted field only at the field's start; after other text it is kept
            // as an ordinary character.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) throw YDataError(file, line, "unterminated quoted field");
    return fields;
}

void CheckText(const std::string& text, const char* what, const std::string& file, int line) {
    // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and be
    // reported as control characters.
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            throw YDataError(file, line, std::string(what) + " holds a tab or control character");
        if (c >= 0x80) throw YDataError(file, line, std::string(what) + " is not ASCII text");
    }
}

std::uint8_t Channel(const std::string& field, const char* what, const std::string& file,
                     int line) {
    // At most three digits reach std::stoi, so it cannot throw an error of its own. "007" passes
    // as 7, while "-1", " 7" and "0255" are refused.
    const bool digits =
        !field.empty() && field.size() <= 3 &&
        std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        throw YDataError(file, line,
                         std::string(what) + " \"" + field + "\" is not a decimal number");
    const int value = std::stoi(field);
    if (value > 255)
        throw YDataError(file, line,
                         std::string(what) + " " + field + " is out of range (0 to 255)");
    return static_cast<std::uint8_t>(value);
}

YThreadColor ParseRow(const std::string& row, const std::string& file, int line) {
    const std::vector<std::string> f = SplitRow(row, file, line);
    if (f.size() != 5)
        throw YDataError(file, line,
                         "expected 5 fields (code,name,r,g,b), found " + std::to_string(f.size()));
    YThreadColor color;
    color.code = f[0];
    color.name = f[1];
    // Kept because sorting moves the row away from its place in the source.
    color.line = line;
    if (color.code.empty()) throw YDataError(file, line, "empty thread number");
    if (color.code == "-" || color.code == "0")
        throw YDataError(file, line, "thread number \"" + color.code + "\" is reserved");
    CheckText(color.code, "thread number", file, line);
    CheckText(color.name, "colour name", file, line);
    color.r = Channel(f[2], "red", file, line);
    color.g = Channel(f[3], "green", file, line);
    color.b = Channel(f[4], "blue", file, line);
    return color;
}

// Leading letters, number, the rest; the number is kept as digits without
// leading zeros so that any length compares.
struct NumberKey {
    // False sorts before true, which puts the codes with leading letters first.
    bool numbered;
    std::string prefix;
    std::string number;
    // Compared before number: without leading zeros the shorter run is the smaller number. So 99,
    // with two digits, comes before 310, although "310" is the smaller string.
    std::size_t digits = 0;
    std::string rest;
    // Refers to the constructor's argument, so a key must not outlive that string. As the last
    // part compared, it separates codes of equal value such as "7" and "07".
    const std::string& whole;

    // "B5200" gives prefix "B" and number "5200"; "007A" gives an empty prefix, number "7" and
    // rest "A".
    explicit NumberKey(const std::string& code) : whole(code) {
        std::size_t i = 0;
        while (i < code.size() && !(code[i] >= '0' && code[i] <= '9'))
            ++i;
        prefix = code.substr(0, i);
        std::size_t j = i;
        while (j < code.size() && code[j] >= '0' && code[j] <= '9')
            ++j;
        number = code.substr(i, j - i);
        rest = code.substr(j);
        numbered = prefix.empty();
        const std::size_t nonZero = number.find_first_not_of('0');
        // A run of zeros becomes an empty number with 0 digits and so sorts before 1.
        number = nonZero == std::string::npos ? "" : number.substr(nonZero);
        digits = number.size();
    }
    auto Tie() const { return std::tie(numbered, prefix, digits, number, rest, whole); }
};

} // namespace

// The base class is initialised first, so the message is built from file before file_ moves it
// away.
YDataError::YDataError(std::string file, int line, const std::string& reason)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason), file_(std::move(file)),
      line_(line), reason_(reason) {}

bool YThreadTable_NumberLess(const std::string& a, const std::string& b) {
    // The tuples hold references into both temporary keys, which live until this expression ends.
    return NumberKey(a).Tie() < NumberKey(b).Tie();
}

void YThreadTable_SortByNumber(std::vector<YThreadColor>& colors) {
    std::stable_sort(colors.begin(), colors.end(),
                     [](const YThreadColor& a, const YThreadColor& b) {
                         return YThreadTable_NumberLess(a.code, b.code);
                     });
}

YThreadTable YThreadTable_ParseCsv(const std::string& text, const std::string& file) {
    YThreadTable table;
    std::map<std::string, int> seen;
    std::size_t at = 0;
    int line = 0;
    bool header = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line feed still counts; at then passes the end of the text and
        // stops the loop.
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        // Without this, a text with CRLF line ends would fail the exact header comparison.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (line == 1) {
            if (row.rfind(kSourcePrefix, 0) != 0)
                throw YDataError(file, line,
                                 "first line must be a \"# \" comment naming the source");
            table.source = row.substr(std::char_traits<char>::length(kSourcePrefix));
            continue;
        }
        if (!header) {
            if (row != kHeader)
                throw YDataError(file, line, std::string("header must be \"") + kHeader + "\"");
            header = true;
            continue;
        }
        // Blank rows are skipped after the header only, and still counted, so later errors name
        // the right line.
        if (row.empty()) continue;
        YThreadColor color = ParseRow(row, file, line);
        // emplace leaves an existing entry alone, so it->second is the line of the first use.
        // Codes compare by spelling here: "7" and "07" are different threads.
        const auto [it, added] = seen.emplace(color.code, line);
        if (!added)
            throw YDataError(file, line,
                             "duplicate thread number \"" + color.code + "\" (first on line " +
                                 std::to_string(it->second) + ")");
        table.colors.push_back(std::move(color));
    }
    if (!header) throw YDataError(file, line, "no header line");
    if (table.colors.empty()) throw YDataError(file, line, "no thread rows");
    YThreadTable_SortByNumber(table.colors);
    return table;
}
