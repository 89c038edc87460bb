// Byte forms that no writer makes (cut short or garbled, as they may arrive from
// files or the clipboard) must be walked without reading past their length.
#include "foundation/ystrpos.h"
#include "foundation/ystrtokenizer.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A well-formed string using every width, a hidden run and a closing marker.
Bytes RichForm() {
    YStr s;
    s.SetText("ab", false);
    s.AddChar(kKanjiA, '5');
    s.AddChar(YChar_Escape32(0x4E00), 0x40);
    s.AddChar('h', 0xFF);
    s.AddChar(YChar_Escape16(0x0410), 0x27);
    s.AddChar('z', ' ');
    s.AddChar(0xB1, '6');
    return BytesOf(s);
}

// Exercises every reader over bytes held in a block of exactly their size.
void WalkEverything(const Bytes& form) {
    const int n = static_cast<int>(form.size());
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[form.size()]);
    std::copy(form.begin(), form.end(), exact.get());
    YStr s;
    s.WrapBytes(exact.get(), n);

    YStrPos p;
    p.AttachConst(s);
    int steps = 0;
    for (; !p.AtEnd(); p.Next()) {
        ASSERT_LE(++steps, n);
        ASSERT_GE(p.BytePos(), 0);
        ASSERT_LT(p.BytePos(), n);
    }
    EXPECT_EQ(p.BytePos(), n);
    for (steps = 0; !p.IsBeforeStart(); p.Prev()) {
        ASSERT_LE(++steps, n + 1);
        ASSERT_LE(p.BytePos(), n);
    }
    p.ToLast();
    p.Sub(3);
    p.SubToEnd(false);
    p.ToFirst();
    p.SubToEnd(true);
    YStr copy(p.Sub(n));
    YStrPos last;
    last.AttachConst(s);
    last.ToLast();
    YStr between(p.Between(last));
    YStr::Compare(s, copy, true);
    s.TextBytes();
    char dump[256];
    YStr_Dump(s, dump, sizeof dump);
    YStrTokenizer tokens;
    tokens.Make(s, 'z', ' ');
    for (int i = 1; i <= tokens.Count() + 1; ++i)
        YStr token(tokens.Token(i));

    YStr repaired;
    SetRaw(repaired, form);
    YStr again;
    SetRaw(again, BytesOf(repaired));
    EXPECT_EQ(BytesOf(again), BytesOf(repaired)); // the repair is complete
    EXPECT_EQ(again.Count(), repaired.Count());
    YStrPos edit;
    edit.Attach(repaired);
    edit.MoveTo(2);
    edit.InsertChar(kKanjiB, '5');
    edit.ToFirst();
    edit.Delete(2);
}

TEST(YStrMalformedTest, TruncatedForms) {
    const Bytes form = RichForm();
    for (std::size_t cut = 1; cut <= form.size(); ++cut) {
        SCOPED_TRACE(cut);
        WalkEverything(Bytes(form.begin(), form.begin() + static_cast<long>(cut)));
    }
}

TEST(YStrMalformedTest, GarbledForms) {
    const std::uint8_t alphabet[] = {ESC, ' ', '5', 0x23, 0xFF, 0x83, 'a', 0xF8, 0x40, 0x01};
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    const Bytes rich = RichForm();
    for (int round = 0; round < 2000; ++round) {
        Bytes form = rich;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e)
            form[next() % form.size()] = alphabet[next() % sizeof alphabet];
        form.resize(1 + next() % form.size());
        SCOPED_TRACE(round);
        WalkEverything(form);
    }
}

} // namespace
