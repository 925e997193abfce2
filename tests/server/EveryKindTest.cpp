// Every record kind of the program's catalogue, stored with every property,
// every owned and linked part, one line of each collection (and of each line
// collection of those lines) and a free field set, then read back whole: a
// wrong column, type or link in any declaration fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "server/Catalogue.h"
#include "support/SaldoFixture.h"

namespace {

using namespace saldo::server;
using brugwerk::test::SaldoFixture;
using saldo::Variant;

// Kinds whose own rules (hooks) refuse the plain sample values get them
// adjusted here, after filling and before storing.
const std::map<std::string, std::function<void(saldo::BusinessObject&)>>& Adjustments() {
    // A function-local static is built on the first call and shared by reference with every later
    // call. Fill looks kinds up in it by their declared name.
    static const std::map<std::string, std::function<void(saldo::BusinessObject&)>> adjustments;
    return adjustments;
}

// The constructor defines a text field "Proef" of 20 characters on each free-field table from the
// catalogue before Open. This lets every kind that has free fields store one. `counter` runs
// across the whole test, so text and integer samples keep differing between records.
class EveryKind : public testing::Test {
protected:
    EveryKind() {
        // The definitions precede Open, so the opened administration carries the new columns.
        for (const std::string& table : catalogue.FreeFieldTables()) {
            saldo.DefineFreeField(table, "Proef", FreeFieldType::Text, 20);
        }
        administration = saldo.Open();
    }

    // A value of the property's type that the server takes.
    Variant Sample(const PropertyDecl& property) {
        // A code-table property takes the first entry of the first demonstration row, so that
        // table's Demonstration must not be empty.
        if (!property.CodeTable.empty()) {
            return Variant(catalogue.FindCodeTable(property.CodeTable)->Demonstration.front().front());
        }
        // A reference property first stores a complete record of the referred kind and uses that
        // record's key. This recurses through Fill, so chains of references each get their own
        // stored target.
        if (!property.RefersTo.empty()) return StoredKey(property.RefersTo);
        switch (property.Type) {
        case ValueType::Text: {
            // Pre-increment makes the first value use 1. For example, with counter at 3 and name
            // "Naam", the text is "x4Naam". With Length 3 it is cut to "x4N", so truncated samples
            // may repeat.
            std::string text = "x" + std::to_string(++counter) + property.Name;
            if (property.Length > 0 && text.size() > static_cast<std::size_t>(property.Length)) text.resize(property.Length);
            return Variant(text);
        }
        case ValueType::Integer: return Variant(std::int32_t{++counter});
        case ValueType::Double: return Variant(2.5);
        case ValueType::Currency: return Variant(saldo::Currency{123456});
        case ValueType::Date: return Variant(saldo::Date{45322});
        case ValueType::Boolean: return Variant(true);
        }
        // Reached only for a Type outside the cases above; it yields an empty Variant.
        return Variant();
    }

    // The key of a stored record of `kind`, made whole for the purpose.
    Variant StoredKey(const std::string& kind) {
        // Each call creates, attaches, fills and stores a fresh record, so no two references share
        // a target. The key is read only after Update.
        auto record = saldo::CreateObject(kind);
        record->Attach(*administration);
        Fill(*record, catalogue.RequireKind(kind));
        record->Update();
        return record->get(catalogue.RequireKind(kind).Decl.Key);
    }

    // Properties and parts with no Column are skipped because they are not stored. Owned parts are
    // filled in place. Linked parts retrieve a freshly stored record. Each collection gets exactly
    // one line, and that line is filled recursively, so the line collections of lines get one line
    // too.
    void Fill(saldo::BusinessObject& object, const Kind& kind) {
        for (const PropertyDecl& property : kind.Decl.Properties) {
            if (property.Column.empty()) continue;
            object.set(property.Name, Sample(property));
        }
        for (const SubObjectDecl& sub : kind.Decl.SubObjects) {
            if (sub.Column.empty()) continue;
            if (sub.Owned) {
                Fill(object.Object(sub.Name), catalogue.RequireKind(sub.Kind));
            } else {
                object.Object(sub.Name).Retrieve(StoredKey(sub.Kind));
            }
        }
        for (const CollectionDecl& collection : kind.Decl.Collections) {
            Fill(object.Lines(collection.Name).Add(), catalogue.RequireKind(collection.Kind));
        }
        if (kind.Decl.FreeFields) object.FreeFields().SetValue("Proef", Variant("vrij " + kind.Decl.Name));
        // The adjustment runs last, so it can override any sample set above.
        if (auto adjust = Adjustments().find(kind.Decl.Name); adjust != Adjustments().end()) adjust->second(object);
    }

    // Every stored property, part, line and free field of `read` equals that of `written`.
    void ExpectSame(saldo::BusinessObject& written, saldo::BusinessObject& read, const Kind& kind, const std::string& path) {
        for (const PropertyDecl& property : kind.Decl.Properties) {
            if (property.Column.empty()) continue;
            EXPECT_EQ(read.get(property.Name), written.get(property.Name)) << path << "." << property.Name;
        }
        for (const SubObjectDecl& sub : kind.Decl.SubObjects) {
            if (sub.Column.empty()) continue;
            const Kind& subKind = catalogue.RequireKind(sub.Kind);
            // Every stored part is compared by its key. Owned parts are then compared field by
            // field, with the path extended by the part name.
            EXPECT_EQ(read.Object(sub.Name).get(subKind.Decl.Key), written.Object(sub.Name).get(subKind.Decl.Key))
                << path << "." << sub.Name;
            if (sub.Owned) ExpectSame(written.Object(sub.Name), read.Object(sub.Name), subKind, path + "." + sub.Name);
        }
        for (const CollectionDecl& collection : kind.Decl.Collections) {
            // ASSERT returns from this call on a count mismatch, so the loop never asks for an
            // Item beyond the shorter collection. Lines are numbered from 1.
            ASSERT_EQ(read.Lines(collection.Name).Count(), written.Lines(collection.Name).Count()) << path << "." << collection.Name;
            for (int i = 1; i <= read.Lines(collection.Name).Count(); ++i) {
                // The path grows like "Kind.Lines[1]", so a failure names the exact line.
                ExpectSame(written.Lines(collection.Name).Item(i), read.Lines(collection.Name).Item(i),
                           catalogue.RequireKind(collection.Kind), path + "." + collection.Name + "[" + std::to_string(i) + "]");
            }
        }
        if (kind.Decl.FreeFields) {
            // The read value is checked against the text Fill set, not against `written`, so a
            // value lost on both sides still fails.
            EXPECT_EQ(read.FreeFields().Value("Proef"), Variant("vrij " + kind.Decl.Name)) << path << " vrij veld";
        }
    }

    SaldoFixture saldo;
    const Catalogue& catalogue = Catalogue::Instance();
    std::unique_ptr<saldo::Administration> administration;
    int counter = 0;
};

// Only record kinds are stored. Valid is asserted before Update so that a refusal shows its
// ErrorText. Kinds with a second key are read back with both keys.
TEST_F(EveryKind, IsStoredWithEveryPropertyAndReadBackWhole) {
    int records = 0;
    for (const Kind& kind : catalogue.Kinds()) {
        if (!kind.IsRecord()) continue;
        SCOPED_TRACE(kind.Decl.Name);
        ++records;
        auto written = saldo::CreateObject(kind.Decl.Name);
        written->Attach(*administration);
        Fill(*written, kind);
        ASSERT_TRUE(written->Valid()) << written->ErrorText();
        written->Update();
        auto read = saldo::CreateObject(kind.Decl.Name);
        read->Attach(*administration);
        if (kind.HasSecondKey()) {
            read->Retrieve(written->get(kind.Decl.Key), written->get(kind.Decl.SecondKey));
        } else {
            read->Retrieve(written->get(kind.Decl.Key));
        }
        ExpectSame(*written, *read, kind, kind.Decl.Name);
    }
    // This guards against a catalogue that yields no records, which would pass the loop without
    // checking anything.
    EXPECT_GE(records, 2);
}

}  // namespace
